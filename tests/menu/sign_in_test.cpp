// Signing in with the social network (success, cancel, failure, signing out), the app link that
// opens a private match, and the private-match code rules.
#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "engine/services/social_network.h"
#include "engine/ui/text_input.h"
#include "menu/menu_fixture.h"
#include "online/avatar.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_player.h"
#include "platform/sandbox/scripted_http.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "wire/base64.h"
#include "wire/json_reader.h"

namespace menu_test {
namespace {

using engine::SandboxSocialNetwork;
using VelModel::VelPlayerPreferences;

// Puts a SandboxSocialNetwork in place of the platform's social service before each test opens the
// menu. Tests script the outcome of the next login, drive the menu by taps or direct calls,
// advance the runner so the answers arrive, and then read preferences, panels, the recorded graph
// requests and the captured log.
class SignInTest : public MenuTest {
 protected:
  // The raw pointer is taken before the move because InstallSocialNetwork takes ownership;
  // `social` is only borrowed and stays valid until TearDown installs null.
  void SetUp() override {
    MenuTest::SetUp();
    auto network = std::make_unique<SandboxSocialNetwork>();
    social = network.get();
    engine::InstallSocialNetwork(std::move(network));
  }
  // Draining comes first so that work still queued for the main thread runs while the sandbox
  // network exists. The network goes next, and the base fixture is taken down last.
  void TearDown() override {
    engine::MainThread().Drain();
    engine::InstallSocialNetwork(nullptr);
    MenuTest::TearDown();
  }
  // Compares the whole recorded text, so other graph requests are not counted. The count runs from
  // the start of the test and is not reset by a scene change.
  int FirstNameRequests() const {
    int n = 0;
    for (const std::string& r : social->GraphRequests())
      n += r == "GET me?fields=first_name" ? 1 : 0;
    return n;
  }
  SandboxSocialNetwork* social = nullptr;
  // A member rather than a local, so it already captures when SetUp runs and holds every warning
  // until the test ends unless a test clears it.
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
  // This is the baseline for the reload below: since the count is cumulative, it must still be 1
  // after the second visit.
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
  EXPECT_FALSE(Shown("SignInFailedPanel"));  // a cancel was the player's own choice
  social->ScriptLogin(SandboxSocialNetwork::kFail);
  TapNamed("ButtonFacebook");
  runner.Advance(0.3);
  // The log is not cleared between the attempts, so 2 is the cancel's warning plus this failure's.
  // Only the failure also logs an error text and raises the failure panel.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Facebook login failed."), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Error: The sign-in failed (sandbox)"));
  EXPECT_TRUE(Shown("LoginPanel"));
  EXPECT_TRUE(VelPlayerPreferences::DisplayLogin());
  EXPECT_FALSE(social->IsLoggedIn());
  EXPECT_TRUE(Shown("SignInFailedPanel"));

  // CLOSE goes back to the choices; TRY AGAIN signs in the same way.
  TapNamed("SignInFailedPanel/Panel/ButtonNo");
  EXPECT_FALSE(Shown("SignInFailedPanel"));
  // The panel was just closed, so a second failure is needed to bring TRY AGAIN back. The script
  // changes to a success only after that failure has been delivered, so the retry is what signs
  // the player in.
  social->ScriptLogin(SandboxSocialNetwork::kFail);
  TapNamed("ButtonFacebook");
  runner.Advance(0.3);
  social->ScriptLogin(0);
  TapNamed("SignInFailedPanel/Panel/ButtonYes");
  runner.Advance(0.5);
  EXPECT_TRUE(social->IsLoggedIn());
  EXPECT_FALSE(Shown("SignInFailedPanel"));
  EXPECT_FALSE(Shown("LoginPanel"));
}

// A guest, and then an Apple player, who signs in with the social network: from then on the
// progress belongs to the new account, so its record is the one looked up and saved, not the
// record of the identity the session began with (which kept the new name and every save).
TEST_F(SignInTest, SigningInToAnotherAccountLooksThatAccountsRecordUp) {
  auto fake = std::make_unique<engine::ScriptedHttpClient>();
  std::vector<std::string> saved;  // the playerid of every save, in order
  // The handler holds `saved` by reference, so the client has to be uninstalled before the vector
  // goes out of scope; the end of the test does that.
  fake->SetHandler([&saved](const engine::ScriptedHttpRequest& request) {
    std::string data;
    for (const auto& [name, value] : request.fields)
      if (name == "data") data = wire::Base64Decode(value).value_or("");
    const auto json = wire::ReadJson(data);
    const wire::Map* payload = json && json->IsMap() ? json->AsMap() : nullptr;
    const wire::Value* action = payload ? payload->Find("action") : nullptr;
    const wire::Value* id = payload ? payload->Find("playerid") : nullptr;
    // Only saves are recorded. Lookups get the same answer but leave no entry, so `saved` shows
    // purely whose record was written.
    if (action && wire::TextForm(*action) == "save" && id) saved.push_back(wire::TextForm(*id));
    // Every request succeeds with an empty score list, so no account has an earlier record on the
    // server.
    return engine::ScriptedHttpClient::Answer(
        200, R"({"success":true,"errorcode":0,"numscores":0,"scores":[]})");
  });
  engine::InstallHttp(std::move(fake));
  online::LeaderboardClient::Initialize("0123456789abcdef0123456789abcdef",
                                        "fedcba9876543210fedcba9876543210", "https://lb.test");
  auto& boards = VelController::VelLeaderboards::Shared();
  const auto localId = [&boards] {
    return boards.LocalPlayer() ? boards.LocalPlayer()->playerid() : std::string("<none>");
  };

  OpenMenu();
  TapNamed("ButtonGuest");
  runner.Advance(0.5);
  // Asserted as the starting point: the guest plays under the device's own id, so the later change
  // to 10001 is a real change of identity.
  ASSERT_EQ(localId(), VelPlayerPreferences::UniqueUserID());

  social->ScriptLogin(0);  // Sam, 10001
  // The same call signs in or out depending on the current state: here it signs the guest in, and
  // further down it signs Sam out.
  MenuController()->ToggleFacebook();
  runner.Advance(0.5);
  EXPECT_EQ(localId(), "10001");
  // Must stop the test when nothing was saved, because back() on an empty vector is undefined.
  // Only the last save is compared, since earlier ones may carry the guest's id.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), "10001");

  // Signed out, the Apple identity is the one: its record, not the social account's.
  MenuController()->ToggleFacebook();
  runner.Advance(1.5);
  Menu::AppleSignInArgs apple;
  apple.user.userId = "apple.77";
  apple.user.displayName = "Robin";
  // Calls the sign-in handler directly with made-up arguments, so no Apple service takes part.
  MenuController()->OnAppleSignIn(apple);
  runner.Advance(0.5);
  EXPECT_EQ(localId(), "apple.77");
  EXPECT_EQ(saved.back(), "apple.77");
  engine::MainThread().Drain();
  engine::InstallHttp(nullptr);
}

TEST_F(SignInTest, TheSignedInPhotoIsRoundAndAnAvatarChosenMeanwhileStays) {
  // Sets up a returning player: logged in, name known, sign-in panel off and avatar index -1, with
  // which the menu shows the downloaded photo.
  social->SetLoggedInUser("10001");
  social->SetPictureBaseUrl("https://pics.test/");
  VelPlayerPreferences::SetIsGuest(false);
  VelPlayerPreferences::SetName("Sam");
  VelPlayerPreferences::SetDisplayLogin(false);
  VelPlayerPreferences::SetAvatarIndex(-1);
  auto fake = std::make_unique<engine::ScriptedHttpClient>();
  engine::ScriptedHttpClient* http = fake.get();
  // A real encoded image for the menu to decode: 4 x 4 pixels with 4 channels make the 64 bytes,
  // each 200.
  const auto png = engine::EncodePng({4, 4, 4, std::vector<std::uint8_t>(64, 200)});
  http->SetHandler([bytes = std::string(png.begin(), png.end())](const auto&) {
    return engine::ScriptedHttpClient::Answer(200, bytes);
  });
  // Requests now wait until ReleaseAll, so the test decides when the photo arrives. Holding stays
  // on after a release, which the second visit relies on.
  http->SetHolding(true);
  engine::InstallHttp(std::move(fake));
  OpenMenu();
  ASSERT_TRUE(runner.RunUntil([&] { return http->HeldCount() > 0; }, 2));
  http->ReleaseAll();
  runner.Frames(3);
  Menu* menu = MenuController();
  ASSERT_TRUE(menu->ProfilePicture->GetNode().ActiveFlag());
  EXPECT_NE(menu->ProfilePicture->Picture().find("/Round"), std::string::npos);
  EXPECT_TRUE(menu->ProfilePictureMask->Enabled());

  // The photo is asked again on the next visit; an avatar saved while it downloads stays.
  engine.LoadScene(menu::kMainMenuScene);
  ASSERT_TRUE(runner.RunUntil([&] { return http->HeldCount() > 0; }, 2));
  // Loading the scene built a new menu, so the pointer from the first visit must not be used any
  // more.
  menu = MenuController();
  // The avatar is chosen and saved while the photo request is still held, so the photo arrives
  // after the choice and would replace it if the menu did not check again.
  menu->SelectAvatar(2);
  menu->SaveProfile();
  http->ReleaseAll();
  runner.Frames(3);
  EXPECT_EQ(menu->ProfilePicture->Picture(), VelModel::VelAvatar::Instance()->AvatarAt(2));
  engine::MainThread().Drain();
  engine::InstallHttp(nullptr);
}

TEST_F(SignInTest, AnAppLinkOpensThePrivateMatchWithItsCodeAndDeletesTheRequest) {
  social->SetLoggedInUser("10001");
  VelPlayerPreferences::SetIsGuest(false);
  VelPlayerPreferences::SetName("Sam");
  social->SetAppLinkUrl("https://orvanta.example/join?request_ids=777&ref=notif");
  // The request's key joins the id in the link with the player's id: 777 and 10001 give
  // "777_10001". Its data, 4242, is the match code expected in the field.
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
  // rfind with position 0 returns 0 only when the text starts with "GET /". Requests such as "GET
  // me?fields=first_name" lack the slash and remain allowed.
  for (const std::string& r : social->GraphRequests()) EXPECT_NE(r.rfind("GET /", 0), 0u) << r;
  EXPECT_FALSE(MenuController()->MenuAnimator->IsInState("ShowPMPanel"));
}

TEST_F(SignInTest, OnlyAPositiveNumberJoinsAPrivateMatchAndTheFieldSaysWhyNot) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  // The panel comes in first: a finger cannot reach its buttons while it waits off the screen.
  MenuController()->DisplayPrivateMatchPanel();
  runner.Advance(0.5);
  struct Case {
    std::string code;
    bool logged;
    std::string notice;
  };
  // An empty text and whole numbers below 1 get a notice but no log entry. Texts that do not
  // convert to a 32-bit integer are also logged: "abc", and 99999999999, which is above
  // 2,147,483,647. -99999999999 does not fit either, so it is logged, yet its notice speaks of the
  // sign rather than the size.
  for (const Case& c : {Case{"", false, "Type the code your friend gave you"},
                        Case{"0", false, "A match code is a number above 0"},
                        Case{"-5", false, "A match code is a number above 0"},
                        Case{"abc", true, "A match code is made of digits only"},
                        Case{"99999999999", true, "A match code is at most 2,147,483,647"},
                        Case{"-99999999999", true, "A match code is a number above 0"}}) {
    // Cleared for each case, otherwise an error logged by an earlier code would count for a later
    // one.
    log.Clear();
    MenuController()->PMCodeInput->SetText(c.code);
    TapNamed("ButtonJoin");
    runner.Frames(2);
    EXPECT_EQ(engine.SceneName(), menu::kMainMenuScene) << c.code;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Invalid match code"), c.logged) << c.code;
    EXPECT_EQ(TextOf(MenuController()->PMCodeNotice), c.notice) << c.code;
  }

  // After a Monte Carlo table the private table still builds its bet of 5 from chips and deals.
  Game::CurrentCity = VelModel::VelCity::MonteCarlo;
  MenuController()->PMCodeInput->SetText("123");
  // With false the match is joined rather than created, as the JoinPrivate mode below shows.
  // CurrentCity is static and still says Monte Carlo, so the start itself has to set Las Vegas and
  // the minimum of 5.
  MenuController()->StartPrivateMatch(false);
  runner.Frames(2);
  EXPECT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_EQ(Game::GameMode, VelModel::VelGameMode::JoinPrivate);
  EXPECT_EQ(Game::MinimumBet, 5);
  EXPECT_EQ(Game::CurrentCity, VelModel::VelCity::LasVegas);
  Game* game = engine.FindFirst<Game>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(runner.RunUntil(
      [&] { return Game::GameState() == VelModel::VelGameState::WaitForPlayerBets; }, 10));
  // The test places no chips itself: leaving the betting state after this tap shows that the
  // prepared bet was enough to deal.
  runner.Tap(VelScene::ScreenPoint(game->ButtonDeal->GetNode()));
  EXPECT_TRUE(runner.RunUntil(
      [&] { return Game::GameState() != VelModel::VelGameState::WaitForPlayerBets; }, 5));
}

}  // namespace
}  // namespace menu_test
