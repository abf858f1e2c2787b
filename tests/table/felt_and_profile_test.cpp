// What the table takes from outside the hand: the felt of the current theme, the player's name
// and picture from the preferences and the social network, and the seats' bet log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/services/social_network.h"
#include "engine/ui/image_view.h"
#include "menu/theme.h"
#include "online/player_view.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelPlayerPreferences;
using VelModel::VelTheme;

// Sets up what lies outside the hand, which is theme, preferences and network, before Open, so
// that the table is built with it.
class FeltAndProfileTest : public TableTest {
 protected:
  // The installed network outlives the table, so it is removed here; otherwise the next test would
  // start with this one's signed-in player.
  void TearDown() override {
    engine::InstallSocialNetwork(nullptr);
    TableTest::TearDown();
  }

  std::string Felt() {
    // EXPECT records the failure without leaving the function, which ASSERT cannot do where a
    // string is returned; the next line then avoids indexing an empty list.
    EXPECT_FALSE(game->Tables.empty());
    return game->Tables.empty() || !game->Tables[0] ? "" : game->Tables[0]->Picture();
  }
  VelModel::VelPlayer& Profile() { return *game->PlayerProfile; }
};

TEST_F(FeltAndProfileTest, TheFeltIsTheCurrentThemes) {
  VelTheme::Instance()->SelectThemeAt(2);
  Open({});
  EXPECT_EQ(Felt(), "Tables/Blue");
}

TEST_F(FeltAndProfileTest, AThemeWithoutAFeltLeavesTheScenesOwn) {
  VelTheme* themes = VelTheme::Instance();
  // The whole list is replaced by one theme, so index 0 is the only one left to select.
  themes->Themes = {{"Plain", ""}};
  themes->SelectThemeAt(0);
  Open({});
  EXPECT_EQ(Felt(), "Tables/Green");
}

TEST_F(FeltAndProfileTest, TheDealersLineAndRulesOpenHowToPlay) {
  Open({});
  // Both nodes open the same layer, so each round must close it again for the next round's hidden
  // check to hold.
  for (const char* from : {"DealerRule", "ButtonHowToPlay"}) {
    SCOPED_TRACE(from);
    engine::Node* layer = VelScene::FindNamed(game->GetNode(), "HowToPlay");
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->ActiveWithParents());
    TapNode(*VelScene::FindNamed(game->GetNode(), from));
    runner.Advance(0.6);
    EXPECT_TRUE(layer->ActiveWithParents());
    // Searched for inside the layer, so that a button of the same name elsewhere in the scene is
    // not tapped.
    TapNode(*VelScene::FindNamed(*layer, "ButtonClose"));
    runner.Advance(0.6);
    EXPECT_FALSE(layer->ActiveWithParents());
  }
}

TEST_F(FeltAndProfileTest, AGuestIsShownWithTheStoredNameAndAvatar) {
  VelPlayerPreferences::SetName("Ann");
  VelPlayerPreferences::SetAvatarIndex(4);
  Open({});
  // Profile() dereferences this pointer, so the test has to stop here if it is null.
  ASSERT_TRUE(game->PlayerProfile);
  EXPECT_EQ(Profile().Name(), "Ann");
  EXPECT_EQ(Profile().NameField->Text(), "Ann");
  EXPECT_EQ(Profile().FacebookIdentifier(), "");
  ASSERT_TRUE(Profile().AvatarPicture->GetNode().ActiveFlag());
  EXPECT_EQ(Profile().AvatarPicture->Picture(), "Avatars/Crown");
}

TEST_F(FeltAndProfileTest, ASignedInPlayerGetsTheIdentityAndNoAvatarTheyDidNotChoose) {
  auto network = std::make_unique<engine::SandboxSocialNetwork>();
  // The user is set before the move below, which leaves this pointer empty.
  network->SetLoggedInUser("10203");
  engine::InstallSocialNetwork(std::move(network));
  VelPlayerPreferences::SetName("Bo");
  // An index of -1 stands for no avatar chosen; the picture's node is then switched off.
  VelPlayerPreferences::SetAvatarIndex(-1);
  Open({});
  EXPECT_EQ(Profile().FacebookIdentifier(), "10203");
  EXPECT_EQ(Profile().AvatarIndex(), -1);
  EXPECT_FALSE(Profile().AvatarPicture->GetNode().ActiveFlag()) << "the placeholder shows";
  EXPECT_EQ(Profile().NameField->Text(), "Bo");
}

TEST_F(FeltAndProfileTest, EveryBetTheSeatTakesIsLoggedUnderThePlayersName) {
  VelPlayerPreferences::SetName("Ann");
  Open({});
  // Capturing starts after Open, so the bet the table prepares while opening is not among the
  // lines counted.
  engine::LogCapture log;
  EXPECT_TRUE(Player().PlaceBet(50));
  EXPECT_FALSE(Player().PlaceBet(0));
  EXPECT_FALSE(Player().PlaceBet(1'000'000));
  // One line for three calls: the two refused bets write nothing at all.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Player 'Ann' placed bet 50"));
}

}  // namespace
}  // namespace table_test
