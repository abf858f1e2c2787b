// Signing in with the social network (success, cancel, failure, signing out), the app link that
// opens a private match, and the private-match code rules.
#include "engine/core/main_thread.h"
#include "engine/services/social_network.h"
#include "engine/ui/text_input.h"
#include "menu/menu_fixture.h"
#include "platform/sandbox/social_network_sandbox.h"

namespace menu_test {
namespace {

using engine::SandboxSocialNetwork;
using VelModel::VelPlayerPreferences;

class SignInTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto network = std::make_unique<SandboxSocialNetwork>();
    social = network.get();
    engine::InstallSocialNetwork(std::move(network));
  }
  void TearDown() override {
    engine::MainThread().Drain();
    engine::InstallSocialNetwork(nullptr);
    MenuTest::TearDown();
  }
  int FirstNameRequests() const {
    int n = 0;
    for (const std::string& r : social->GraphRequests())
      n += r == "GET me?fields=first_name" ? 1 : 0;
    return n;
  }
  SandboxSocialNetwork* social = nullptr;
  engine::LogCapture log;
};

TEST_F(SignInTest, ASocialSignInStoresTheFirstNameAndHidesTheSignInForGood) {
  OpenMenu();
  social->ScriptLogin(0);  // Sam, 10001
  TapNamed("ButtonFacebook");
  runner.Advance(0.5);
  EXPECT_TRUE(social->IsLoggedIn());
  EXPECT_FALSE(Shown("LoginPanel"));
  EXPECT_FALSE(VelPlayerPreferences::DisplayLogin());
  EXPECT_FALSE(VelPlayerPreferences::IsGuest());
  EXPECT_EQ(VelPlayerPreferences::Name(), "Sam");
  EXPECT_EQ(TextOf(MenuController()->Name), "Sam");
  EXPECT_EQ(FirstNameRequests(), 1);

  // The next visit knows the name: no first-name request.
  engine.LoadScene(menu::kMainMenuScene);
  runner.Advance(0.5);
  EXPECT_EQ(FirstNameRequests(), 1);

  // Signing out leaves a guest who keeps the name.
  MenuController()->ToggleFacebook();
  runner.Advance(1.5);
  EXPECT_FALSE(social->IsLoggedIn());
  EXPECT_TRUE(VelPlayerPreferences::IsGuest());
  EXPECT_EQ(VelPlayerPreferences::Name(), "Sam");
  EXPECT_FALSE(MenuController()->ButtonFacebookLogout->ActiveFlag());
}

TEST_F(SignInTest, ACancelledOrFailedSignInStoresNothingAndKeepsThePanel) {
  OpenMenu();
  social->ScriptLogin(SandboxSocialNetwork::kCancel);
  TapNamed("ButtonFacebook");
  runner.Advance(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Facebook login failed."));
  social->ScriptLogin(SandboxSocialNetwork::kFail);
  TapNamed("ButtonFacebook");
  runner.Advance(0.3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Facebook login failed."), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Error: The sign-in failed (sandbox)"));
  EXPECT_TRUE(Shown("LoginPanel"));
  EXPECT_TRUE(VelPlayerPreferences::DisplayLogin());
  EXPECT_FALSE(social->IsLoggedIn());
}

TEST_F(SignInTest, AnAppLinkOpensThePrivateMatchWithItsCodeAndDeletesTheRequest) {
  social->SetLoggedInUser("10001");
  VelPlayerPreferences::SetIsGuest(false);
  VelPlayerPreferences::SetName("Sam");
  social->SetAppLinkUrl("https://orvanta.example/join?request_ids=777&ref=notif");
  social->AddAppRequest("777_10001", "4242");
  OpenMenu();
  runner.Advance(1.0);
  EXPECT_EQ(MenuController()->PMCodeInput->Text(), "4242");
  EXPECT_TRUE(MenuController()->MenuAnimator->IsInState("ShowPMPanel"));
  EXPECT_TRUE(MenuController()->PMAnimator->CurrentState() != "Choose");
  const auto& requests = social->GraphRequests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "DELETE /777_10001"), requests.end());
}

TEST_F(SignInTest, AnAppLinkWithAnEmptyRequestAsksNothing) {
  social->SetLoggedInUser("10001");
  VelPlayerPreferences::SetIsGuest(false);
  VelPlayerPreferences::SetName("Sam");
  social->SetAppLinkUrl("https://orvanta.example/join?request_ids=&ref=notif");
  OpenMenu();
  runner.Advance(1.0);
  for (const std::string& r : social->GraphRequests()) EXPECT_NE(r.rfind("GET /", 0), 0u) << r;
  EXPECT_FALSE(MenuController()->MenuAnimator->IsInState("ShowPMPanel"));
}

TEST_F(SignInTest, OnlyAPositiveNumberJoinsAPrivateMatch) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  struct Case {
    std::string code;
    bool logged;
  };
  for (const Case& c : {Case{"", false}, Case{"0", false}, Case{"-5", false}, Case{"abc", true}}) {
    log.Clear();
    MenuController()->PMCodeInput->SetText(c.code);
    MenuController()->StartPrivateMatch(false);
    runner.Frames(2);
    EXPECT_EQ(engine.SceneName(), menu::kMainMenuScene) << c.code;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Invalid match code"), c.logged) << c.code;
  }
  MenuController()->PMCodeInput->SetText("123");
  MenuController()->StartPrivateMatch(false);
  runner.Frames(2);
  EXPECT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_EQ(Game::GameMode, VelModel::VelGameMode::JoinPrivate);
  EXPECT_EQ(Game::MinimumBet, 5);
}

}  // namespace
}  // namespace menu_test
