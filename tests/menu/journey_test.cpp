// Whole visits as a player makes them: the first launch, guest play, a table picked by swiping
// and tapping, a hand played, and LOBBY back to the menu showing what the hand earned.
#include <regex>

#include "menu/bet_view.h"
#include "menu/menu_fixture.h"
#include "menu/theme.h"
#include "model/card.h"
#include "model/number_format.h"
#include "online/online_player_controller.h"
#include "table/hand/fair_deal.h"
#include "table/hand/player_controller.h"
#include "widgets/portfolio.h"

namespace menu_test {
namespace {

using VelModel::VelCard;
using VelModel::VelCardSuit;
using VelModel::VelPlayerPreferences;

TEST_F(MenuTest, FirstLaunchGuestPlaysATableChosenBySwipingAndComesBackToTheMenu) {
  OpenMenu();
  Menu* menu = MenuController();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Shown("LoginPanel"));
  EXPECT_EQ(TextOf(menu->AvailableCoins->Text), "5,000");

  TapNamed("ButtonGuest");
  EXPECT_FALSE(Shown("LoginPanel"));
  EXPECT_FALSE(VelPlayerPreferences::DisplayLogin());
  EXPECT_TRUE(VelPlayerPreferences::IsGuest());
  const std::string name = VelPlayerPreferences::Name();
  EXPECT_TRUE(std::regex_match(name, std::regex("Guest[1-9][0-9]{3}"))) << name;
  EXPECT_EQ(TextOf(menu->Name), name);
  EXPECT_EQ(VelPlayerPreferences::AvatarIndex(), -1);

  // The row opens on the table choice; its card brings the table cards in.
  runner.Advance(0.5);
  TapNamed("Tables");
  runner.Advance(0.6);
  ASSERT_TRUE(menu->MenuAnimator->IsInState("ShowBets"));
  EXPECT_EQ(VelModel::VelBetView::Selection->City(), VelModel::VelCity::LasVegas);

  // One swipe to the left moves one card on: Singapore, and the row comes to rest there.
  const engine::Vec2 centre = VelScene::ScreenPoint(*Named("TableCards"));
  runner.Drag(centre + engine::Vec2{120, 0}, centre + engine::Vec2{-120, 0});
  runner.Advance(0.6);
  ASSERT_TRUE(VelModel::VelBetView::Selection);
  EXPECT_EQ(VelModel::VelBetView::Selection->City(), VelModel::VelCity::Singapore);

  // The first hand: the player stands on 20 against the dealer's 17 and wins.
  const VelCard ten{VelCardSuit::Spades, 10}, king{VelCardSuit::Hearts, 13},
      seven{VelCardSuit::Clubs, 7};
  VelController::VelFairDeal::StackNextDeal({ten, ten, king, seven});
  TapNamed("ButtonPlay");
  runner.Frames(2);
  ASSERT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_EQ(Game::MinimumBet, 50);
  EXPECT_EQ(Game::MaximumBet, 5000);
  EXPECT_EQ(Game::DeckCount, 2);
  EXPECT_EQ(Game::CurrentCity, VelModel::VelCity::Singapore);
  EXPECT_EQ(VelPlayerPreferences::ThemeIndex(), static_cast<int>(VelModel::VelThemeIndex::Blue));
  EXPECT_FALSE(VelModel::VelBetView::Selection);

  Game* game = engine.FindFirst<Game>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(runner.RunUntil(
      [&] { return Game::GameState() == VelModel::VelGameState::WaitForPlayerBets; }, 10));
  runner.Tap(VelScene::ScreenPoint(game->ButtonDeal->GetNode()));
  ASSERT_TRUE(runner.RunUntil(
      [&] { return Game::GameState() == VelModel::VelGameState::WaitForPlayerInput; }, 10));
  runner.Tap(VelScene::ScreenPoint(game->ButtonStand->GetNode()));
  ASSERT_TRUE(
      runner.RunUntil([&] { return Game::GameState() == VelModel::VelGameState::PlayerWon; }, 20));
  ASSERT_TRUE(runner.RunUntil(
      [&] { return Game::GameState() == VelModel::VelGameState::WaitForPlayerBets; }, 30));
  // The next bet is prepared from the wallet; leaving gives it back.
  runner.Tap(VelScene::ScreenPoint(game->ButtonMenu->GetNode()));
  runner.Frames(3);
  ASSERT_EQ(engine.SceneName(), "MainMenu");

  const int cash = VelModel::VelPlayerWallet::Standard().Cash();
  EXPECT_EQ(cash, 5050);
  menu = MenuController();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(TextOf(menu->AvailableCoins->Text), VelModel::FormatN0(cash));
  EXPECT_GT(VelPlayerPreferences::PlayerXP(), 0);
  EXPECT_EQ(TextOf(menu->PlayerXP).substr(0, TextOf(menu->PlayerXP).find('/')),
            std::to_string(VelPlayerPreferences::PlayerXP()));
  EXPECT_EQ(TextOf(menu->Name), name);
  EXPECT_FALSE(Shown("LoginPanel"));

  // LOBBY came back to the table cards, on the table just played.
  runner.Advance(0.6);
  EXPECT_TRUE(menu->MenuAnimator->IsInState("ShowBets"));
  ASSERT_TRUE(VelModel::VelBetView::Selection);
  EXPECT_EQ(VelModel::VelBetView::Selection->City(), VelModel::VelCity::Singapore);
  EXPECT_NEAR(Named("BetsPanel")->Layout().position.x, 0.0f, 0.5f);
}

// A mouse click can come down and go up within one frame; straight after a swipe it must still
// press the card it lands on rather than be taken for the end of the swipe.
TEST_F(MenuTest, AClickQuickerThanAFrameRightAfterASwipePressesTheCard) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  runner.Advance(0.5);
  const engine::Vec2 centre = VelScene::ScreenPoint(*Named("CarouselMenu"));
  runner.Drag(centre + engine::Vec2{120, 0}, centre + engine::Vec2{-120, 0});
  runner.Advance(0.6);
  ASSERT_GT(MenuController()->CarouselMenu->ScrollDelta(), 2.0f);

  const engine::Vec2 play = VelScene::ScreenPoint(*Named("PrivateMatch"));
  engine.GetInput().QueueTouch(42, engine::TouchPhase::Began, play);
  engine.GetInput().QueueTouch(42, engine::TouchPhase::Ended, play);
  runner.Advance(0.5);
  EXPECT_TRUE(MenuController()->MenuAnimator->IsInState("ShowPMPanel"));
}

// Chips that arrive while the lobby is open count on the table cards at once.
TEST_F(MenuTest, ATableCardsNoteFollowsTheWallet) {
  VelPlayerPreferences::SetDisplayLogin(false);
  VelPlayerPreferences::SetAvailableCash(40);
  OpenMenu();
  runner.Advance(0.2);
  EXPECT_TRUE(Shown("Table1/Note"));                   // Singapore: 50 and more
  VelModel::VelPlayerWallet::Standard().AddCash(500);  // what a video watched here pays
  MenuController()->UpdateAvailableCoins(true);
  runner.Advance(0.2);
  EXPECT_FALSE(Shown("Table1/Note"));
}

// HOW TO PLAY opens over the menu with the rules as played, shows the credits and closes.
TEST_F(MenuTest, HowToPlayShowsTheRulesAndTheCreditsAndCloses) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  EXPECT_FALSE(Shown("HowToPlay"));
  TapNamed("ButtonHowToPlay");
  runner.Advance(0.6);
  ASSERT_TRUE(Shown("HowToPlay"));
  EXPECT_NEAR(Named("HelpPanel")->Layout().position.y, 0.0f, 0.5f);  // slid in
  auto text = [&](const char* name) {
    engine::Node* node = Named(name);
    return node ? node->GetComponent<engine::TextView>()->Text() : std::string();
  };
  EXPECT_NE(text("Text PAYOUTS").find("of 5 returns 12"), std::string::npos);
  EXPECT_NE(text("Text THE DEALER").find("until ahead of you"), std::string::npos);
  EXPECT_NE(text("Text THE HOUSE EDGE").find("3.6%"), std::string::npos);

  TapNamed("ButtonCredits");
  runner.Advance(0.6);
  EXPECT_NEAR(Named("CreditsPanel")->Layout().position.y, 0.0f, 0.5f);
  // The credits show our other titles; one opens its store page.
  std::vector<std::string> opened;
  VelScene::VelPortfolio::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  TapNamed("Game TallowRoulette");
  VelScene::VelPortfolio::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.orvantagames.roulette"});
  TapNamed("CreditsPanel/ButtonBack");
  runner.Advance(0.6);
  EXPECT_GT(Named("CreditsPanel")->Layout().position.y, 900.0f);
  TapNamed("HelpPanel/ButtonClose");
  runner.Advance(0.6);
  EXPECT_FALSE(Shown("HowToPlay"));
}

// A card whose minimum the chips cannot make says so, and PLAY on it says it again and seats
// nobody (the table would only answer OUT OF CHIPS at the first deal).
TEST_F(MenuTest, PlayOnATableTheChipsCannotOpenIsRefusedWithTheCardsReason) {
  VelPlayerPreferences::SetDisplayLogin(false);
  VelPlayerPreferences::SetAvailableCash(30);
  OpenMenu();
  runner.Advance(0.5);
  TapNamed("Tables");
  runner.Advance(0.6);
  const engine::Vec2 centre = VelScene::ScreenPoint(*Named("TableCards"));
  runner.Drag(centre + engine::Vec2{120, 0}, centre + engine::Vec2{-120, 0});
  runner.Advance(0.6);
  ASSERT_TRUE(VelModel::VelBetView::Selection);
  ASSERT_EQ(VelModel::VelBetView::Selection->MinimumBet(), 50);
  TapNamed("ButtonPlay");
  runner.Frames(2);
  EXPECT_EQ(engine.SceneName(), menu::kMainMenuScene);
  EXPECT_EQ(TextOf(MenuController()->TableHint), "NEEDS 50 CHIPS. YOU HAVE 30.");
  runner.Advance(3.5);
  EXPECT_EQ(TextOf(MenuController()->TableHint), Menu::kTableHint);
}

// Without the leaderboard service the row of player tiles says what brings players there
// instead of standing empty; a tile that gets a player brings the row back.
TEST_F(MenuTest, WithNobodyListedTheLobbyRowInvitesThePlayerOnline) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  auto notice = [&] { return Named("EmptyLobbyNotice")->GetComponent<engine::TextView>(); };
  EXPECT_TRUE(Shown("EmptyLobbyNotice"));
  EXPECT_EQ(notice()->Text(), "Looking for players…");
  runner.Advance(2.0);  // the first list has failed: no service is set up
  EXPECT_NE(notice()->Text().find("Go online"), std::string::npos);
  EXPECT_EQ(Named("OnlinePlayers")->Alpha(), 0.0f);

  auto* lobby = engine.FindFirst<VelController::VelOnlinePlayerController>();
  lobby->OnlinePlayers[2]->SetName("Ann");
  runner.Frames(2);
  EXPECT_FALSE(Shown("EmptyLobbyNotice"));
  EXPECT_EQ(Named("OnlinePlayers")->Alpha(), 1.0f);
}

}  // namespace
}  // namespace menu_test
