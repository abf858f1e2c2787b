// The social-network stand-in. Asynchronous like the real one: every answer arrives later on
// the main thread. A sign-in shows the sandbox sheet to pick a test account, cancel or fail (or
// takes the answer a test scripted). It answers the graph requests the game makes: the first
// name, the profile picture's address, app requests and their deletion.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/social_network.h"

namespace engine {

class SandboxSocialNetwork final : public SocialNetworkService {
 public:
  struct Account {
    std::string id;  // numeric, like the real network's
    std::string firstName;
  };
  // A scripted sign-in answer: an account's index, kCancel or kFail.
  static constexpr int kCancel = -1;
  static constexpr int kFail = -2;

  SandboxSocialNetwork();

  bool IsLoggedIn() const override { return !userId_.empty(); }
  std::string CurrentUserId() const override { return userId_; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override;
  void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> done) override;
  void LogOut() override { userId_.clear(); }
  void GraphRequest(const std::string& path, GraphMethod method,
                    std::function<void(const GraphResult&)> done) override;
  void GetAppLink(std::function<void(const std::string& url)> done) override;

  // --- for tests and local runs ---
  const std::vector<Account>& Accounts() const { return accounts_; }
  // The user with this identifier is logged in from now on; "" logs out.
  void SetLoggedInUser(std::string_view userId) { userId_ = std::string(userId); }
  // The next sign-ins answer these, in order, instead of showing the sheet.
  void ScriptLogin(int answer) { scripted_.push_back(answer); }
  // Profile pictures are "<base><user id>.png".
  void SetPictureBaseUrl(std::string base) { pictureBase_ = std::move(base); }
  void SetAppLinkUrl(std::string url) { appLink_ = std::move(url); }
  // An app request "<request>_<user>" whose data is the text given.
  void AddAppRequest(const std::string& requestAndUser, const std::string& data) {
    appRequests_[requestAndUser] = data;
  }
  // Every graph request made, "GET path" or "DELETE path", in order.
  const std::vector<std::string>& GraphRequests() const { return requests_; }

 private:
  GraphResult Answer(const std::string& path, GraphMethod method);
  void Finish(int choice, const std::function<void(const SocialLoginResult&)>& done);

  std::vector<Account> accounts_;
  std::string userId_;
  bool initialized_ = false;
  std::deque<int> scripted_;
  std::string pictureBase_;
  std::string appLink_;
  std::map<std::string, std::string> appRequests_;
  std::vector<std::string> requests_;
  // What answers still queued hold: they find nobody once the sandbox is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
