// Profile pictures through the graph and the HTTP client, with the 15-minute file cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "engine/services/social_network.h"
#include "online/network_utilities.h"
#include "platform/sandbox/scripted_http.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "server/test_folder.h"

namespace {

using engine::ScriptedHttpClient;
using VelNetwork::VelNetworkUtilities;

class PictureCacheTest : public ::testing::Test {
 protected:
  PictureCacheTest() {
    engine::Log::SetEchoToStandardError(false);
    folder = FreshTestFolder("orvanta_pictures_");
    // Cached pictures then land under this test's own folder, which starts out fresh and is
    // deleted in the destructor, so no test finds a copy left by another.
    engine::AppInfo::OverrideFolders(folder / "data", folder / "tmp");
    auto fake = std::make_unique<ScriptedHttpClient>();
    fake->SetHandler([this](const engine::ScriptedHttpRequest& request) {
      urls.push_back(request.url);
      if (request.url.rfind("file://", 0) == 0) {
        std::ifstream in(request.url.substr(7), std::ios::binary);
        return ScriptedHttpClient::Answer(200, std::string(std::istreambuf_iterator<char>(in), {}));
      }
      // The flag is read on each request, so a test can switch between a real picture and a page
      // that also comes with status 200.
      return ScriptedHttpClient::Answer(200, answerNotAPicture ? "<html>busy</html>" : png);
    });
    engine::InstallHttp(std::move(fake));
    auto network = std::make_unique<engine::SandboxSocialNetwork>();
    social = network.get();
    social->SetPictureBaseUrl("https://pics.test/");
    social->SetLoggedInUser("10001");
    engine::InstallSocialNetwork(std::move(network));
    // Two by two pixels with four channels need exactly 16 bytes. It is encoded as a real PNG
    // because the answer has to decode before it counts as a picture.
    const engine::Image red{2, 2, 4, std::vector<std::uint8_t>(16, 200)};
    const auto bytes = engine::EncodePng(red);
    png.assign(bytes.begin(), bytes.end());
  }
  ~PictureCacheTest() override {
    // Callbacks still waiting write to this fixture, so they are run before anything is taken
    // down.
    engine::MainThread().Drain();
    engine::InstallHttp(nullptr);
    engine::InstallSocialNetwork(nullptr);
    engine::AppInfo::OverrideFolders({}, {});
    std::filesystem::remove_all(folder);
  }
  // Asks for the picture and runs until the callback has come (or a second has passed).
  bool Ask(const std::string& user) {
    // Cleared for each request, so that an earlier answer cannot pass for this one.
    called = false;
    picture = false;
    requester = &engine.CreateRoot("Requester").AddComponent<engine::Component>();
    const bool started = VelNetworkUtilities::Instance()->DownloadFacebookUserProfilePicture(
        user, true, requester,
        [this](const std::string&, const VelNetwork::VelNUDownload* download) {
          called = true;
          // A callback may come with a null download, as after a graph failure; called is then
          // true while picture stays false.
          picture = download && download->picture;
        });
    run.RunUntil([this] { return called; }, 1.0);
    // Says only whether the request was accepted, not whether a picture came; the tests check
    // called and picture for that.
    return started;
  }
  int GraphCalls() const { return static_cast<int>(social->GraphRequests().size()); }

  std::filesystem::path folder;
  engine::Engine engine;
  engine::HeadlessRunner run{engine};
  engine::SandboxSocialNetwork* social = nullptr;
  std::string png;
  std::vector<std::string> urls;
  engine::Component* requester = nullptr;
  bool called = false, picture = false;
  bool answerNotAPicture = false;
};

TEST_F(PictureCacheTest, ASecondRequestWithinFifteenMinutesIsServedFromTheFile) {
  ASSERT_TRUE(Ask("10002"));
  EXPECT_TRUE(picture);
  EXPECT_EQ(GraphCalls(), 1);
  const auto file = VelNetworkUtilities::CacheFileFor(
      "10002/picture?type=square&width=100&height=100&redirect=false");
  EXPECT_EQ(file.parent_path(), folder / "tmp");
  EXPECT_EQ(file.filename().string().size(), 32u);
  ASSERT_TRUE(std::filesystem::exists(file));

  // The file is seconds old, so the graph is not asked and the count stays at 1.
  ASSERT_TRUE(Ask("10002"));
  EXPECT_TRUE(picture);
  EXPECT_EQ(GraphCalls(), 1);
  EXPECT_EQ(urls.back(), "file://" + file.string());

  // Sixteen minutes old: deleted, and asked for again.
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(16));
  ASSERT_TRUE(Ask("10002"));
  EXPECT_EQ(GraphCalls(), 2);
  EXPECT_EQ(urls.back(), "https://pics.test/10002.png");
}

TEST_F(PictureCacheTest, AnEmptyIdentifierIsTheSignedInUserAndAMissingRequesterAsksNothing) {
  // The empty identifier becomes "me" in the request, and the sandbox answers with the user signed
  // in by the fixture, 10001.
  ASSERT_TRUE(Ask(""));
  EXPECT_EQ(social->GraphRequests().front(),
            "GET me/picture?type=square&width=100&height=100&redirect=false");
  EXPECT_EQ(urls.back(), "https://pics.test/10001.png");
  EXPECT_FALSE(VelNetworkUtilities::Instance()->DownloadFacebookUserProfilePicture(
      "10003", true, nullptr, [](const std::string&, const VelNetwork::VelNUDownload*) {}));
  // Still the one request from Ask(""): the call without a requester was refused before reaching
  // the graph.
  EXPECT_EQ(GraphCalls(), 1);

  // A graph failure calls back once, without a download (the cached copy removed first).
  std::filesystem::remove(VelNetworkUtilities::CacheFileFor(
      "me/picture?type=square&width=100&height=100&redirect=false"));
  // With the copy deleted, the request has to go to the graph, where it fails because nobody is
  // signed in. The start still counts as accepted, and the failure arrives through the callback.
  social->LogOut();
  ASSERT_TRUE(Ask(""));
  EXPECT_TRUE(called);
  EXPECT_FALSE(picture);
}

TEST_F(PictureCacheTest, OnlyAPictureIsCachedAndAFileFromTheFutureIsExpired) {
  const auto file = VelNetworkUtilities::CacheFileFor(
      "10004/picture?type=square&width=100&height=100&redirect=false");
  // An answer of 200 that is not a picture: nothing kept, and the next request asks again.
  answerNotAPicture = true;
  ASSERT_TRUE(Ask("10004"));
  EXPECT_TRUE(called);
  EXPECT_FALSE(picture);
  EXPECT_FALSE(std::filesystem::exists(file));
  answerNotAPicture = false;
  ASSERT_TRUE(Ask("10004"));
  EXPECT_TRUE(picture);
  // One request for the answer that was no picture and one for the retry; a kept bad answer would
  // have left the count at 1.
  EXPECT_EQ(GraphCalls(), 2);

  // A copy dated an hour ahead is not trusted.
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  ASSERT_TRUE(Ask("10004"));
  // By subtraction the file's age is minus one hour, which is below fifteen minutes, so a plain
  // upper limit would have served it.
  EXPECT_EQ(GraphCalls(), 3);
  EXPECT_EQ(urls.back(), "https://pics.test/10004.png");

  // A cached copy that no longer decodes is shown as nothing and removed.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage";
  // Writing the garbage also renewed the file's time, so the copy counts as fresh and is read
  // without a graph request. Only the next request, which finds no file, raises the count from 3
  // to 4.
  ASSERT_TRUE(Ask("10004"));
  EXPECT_FALSE(picture);
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(Ask("10004"));
  EXPECT_TRUE(picture);
  EXPECT_EQ(GraphCalls(), 4);
}

}  // namespace
