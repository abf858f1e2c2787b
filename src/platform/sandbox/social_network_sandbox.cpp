/*
 * Plays a social network from memory. Sign-ins end in Finish and graph requests in Answer, and the
 * callbacks are delivered through the main-thread queue. Tasks that touch the sandbox hold a weak
 * reference to life_ and do nothing once it has expired; those that carry only copied data need no
 * such check. The members have no lock, so calls belong on the main thread, where the posted tasks
 * change them too.
 */
#include "platform/sandbox/social_network_sandbox.h"

#include <filesystem>

#include "engine/core/app_info.h"
#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "platform/sandbox/sign_in_sheet.h"

namespace engine {

namespace {

constexpr const char* kPictureQuery = "/picture?type=square&width=100&height=100&redirect=false";

// A test account's photo: a round badge in a colour of its own, written once as a PNG.
std::string LocalPictureUrl(const std::string& userId) {
  const auto folder = AppInfo::TemporaryFolder() / "sandbox-photos";
  const auto file = folder / (userId + ".png");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(folder, ec);
    Image image{100, 100, 4, std::vector<std::uint8_t>(100 * 100 * 4)};
    unsigned hash = 2166136261u;
    // The colour depends on the id alone, so an account keeps it between runs. Unsigned arithmetic
    // wraps, and each channel lands between 60 and 209.
    for (char c : userId) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const std::uint8_t r = 60 + hash % 150, g = 60 + (hash >> 8) % 150, b = 60 + (hash >> 16) % 150;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 100 + x) * 4];
        const bool head = (x - 50) * (x - 50) + (y - 38) * (y - 38) < 18 * 18;
        // The centre lies just below the last row, so only the top of the circle shows, from row
        // 61 down, as shoulders.
        const bool body = (x - 50) * (x - 50) + (y - 100) * (y - 100) < 40 * 40;
        const std::uint8_t shade = head || body ? 235 : 0;
        p[0] = head || body ? shade : r;
        p[1] = head || body ? shade : g;
        p[2] = head || body ? shade : b;
        p[3] = 255;
      }
    WriteFile(file.string(), EncodePng(image));
  }
  return "file://" + file.string();
}

}  // namespace

SandboxSocialNetwork::SandboxSocialNetwork()
    : accounts_{{"10001", "Sam"}, {"10002", "Kim"}, {"10003", "Alexandra"}} {}

void SandboxSocialNetwork::Initialize(std::function<void()> done) {
  MainThread().Post([this, life = std::weak_ptr<int>(life_), done] {
    if (life.expired()) return;
    initialized_ = true;
    if (done) done();
  });
}

// Applies a sign-in answer, then reports it. The user is stored before done runs, so the callback
// already sees the new login. A number that is neither an account's index nor kFail, such as 3
// with three accounts, counts as a cancel.
void SandboxSocialNetwork::Finish(int choice,
                                  const std::function<void(const SocialLoginResult&)>& done) {
  SocialLoginResult result;
  if (choice >= 0 && choice < static_cast<int>(accounts_.size())) {
    userId_ = accounts_[static_cast<std::size_t>(choice)].id;
  } else if (choice == kFail) {
    result.error = "The sign-in failed (sandbox)";
  } else {
    result.cancelled = true;
  }
  if (done) done(result);
}

void SandboxSocialNetwork::LogInWithReadPermissions(
    std::function<void(const SocialLoginResult&)> done) {
  if (!scripted_.empty()) {
    const int answer = scripted_.front();
    // Taken off at the call, not at delivery, so two sign-ins started together get the first and
    // the second answer.
    scripted_.pop_front();
    MainThread().Post([this, life = std::weak_ptr<int>(life_), answer, done] {
      if (!life.expired()) Finish(answer, done);
    });
    return;
  }
  std::vector<std::string> names;
  for (const Account& a : accounts_) names.push_back(a.firstName + " (" + a.id + ")");
  std::weak_ptr<int> life = life_;
  if (!ShowSignInSheet("Sign in", names, [this, life, done](int choice) {
        // Posted so that done runs from the queue and not inside the button's click action. The
        // sheet's codes for cancel and failure, -1 and -2, equal kCancel and kFail, so the choice
        // passes unchanged.
        MainThread().Post([this, life, choice, done] {
          if (!life.expired()) Finish(choice, done);
        });
      }))
    MainThread().Post([this, life, done] {
      if (!life.expired()) Finish(kFail, done);
    });
}

GraphResult SandboxSocialNetwork::Answer(const std::string& path, GraphMethod method) {
  if (method == GraphMethod::Delete) {
    const std::string key = path.size() > 1 && path[0] == '/' ? path.substr(1) : path;
    if (appRequests_.erase(key) == 0) return {false, "Unknown object", {}};
    return {false, {}, R"({"success":true})"};
  }
  if (path == "me?fields=first_name") {
    for (const Account& a : accounts_)
      if (a.id == userId_)
        return {false, {}, R"({"first_name":")" + a.firstName + R"(","id":")" + a.id + "\"}"};
    return {false, "No user is logged in", {}};
  }
  // Matches only when the query closes the path. What precedes it is the user, and "me" stands for
  // whoever is logged in.
  if (const auto at = path.find(kPictureQuery);
      at != std::string::npos && at + std::string(kPictureQuery).size() == path.size()) {
    std::string user = path.substr(0, at);
    if (user == "me") user = userId_;
    if (user.empty()) return {false, "No user is logged in", {}};
    const std::string url =
        pictureBase_.empty() ? LocalPictureUrl(user) : pictureBase_ + user + ".png";
    return {false, {}, R"({"data":{"url":")" + url + R"(","width":100,"height":100}})"};
  }
  if (!path.empty() && path[0] == '/') {
    const auto found = appRequests_.find(path.substr(1));
    if (found == appRequests_.end()) return {false, "Unknown object", {}};
    return {false, {}, R"({"data":")" + found->second + R"(","id":")" + found->first + "\"}"};
  }
  return {false, "Unsupported request " + path, {}};
}

void SandboxSocialNetwork::GraphRequest(const std::string& path, GraphMethod method,
                                        std::function<void(const GraphResult&)> done) {
  requests_.push_back((method == GraphMethod::Get ? "GET " : "DELETE ") + path);
  // Answered from the state at the time of the call; a logout before delivery does not change the
  // result.
  GraphResult result = Answer(path, method);
  MainThread().Post([result, done] {
    if (done) done(result);
  });
}

void SandboxSocialNetwork::GetAppLink(std::function<void(const std::string&)> done) {
  MainThread().Post([url = appLink_, done] {
    if (done) done(url);
  });
}

}  // namespace engine
