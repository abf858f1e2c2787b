// Cross-promotion buttons: which ones hide themselves and which store page a tap opens.
#include "widgets/portfolio.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "widgets/studio_titles.h"
#include "widgets/widget_test.h"

using namespace engine;
using VelScene::VelGames;
using VelScene::VelPortfolio;

namespace {

// Records the addresses that portfolio buttons try to open, so taps can be checked without leaving
// the test. The opener is set on the class rather than on one button, so it is installed before
// any button is attached and cleared when the fixture goes away. Each test attaches a button for a
// list position, clicks it and compares the recorded addresses.
class PortfolioTest : public widgets_test::WidgetTest {
 protected:
  PortfolioTest() {
    VelPortfolio::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The installed lambda captures this fixture, so it must not outlive it.
  ~PortfolioTest() override { VelPortfolio::SetUrlOpener({}); }

  Node& Attach(VelGames game) {
    auto node = std::make_unique<Node>("More");
    node->AddComponent<Button>();
    // Game is set before attaching, because whether the button hides is checked straight
    // afterwards.
    node->AddComponent<VelPortfolio>().Game = game;
    return engine.AddRoot(std::move(node));
  }

  std::vector<std::string> opened;
};

TEST_F(PortfolioTest, EveryPositionHidesOrOpensItsStorePage) {
  for (int position = 1; position <= 12; ++position) {
    SCOPED_TRACE(position);
    const auto game = static_cast<VelGames>(position);
    const VelScene::VelGameListing* listing = VelScene::FindGameListing(game);
    // Stops the test here on a missing listing, since the next lines dereference it.
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->game, game);
    EXPECT_STRNE(VelScene::VelGamesName(game), "");
    Node& node = Attach(game);
    const bool hidden = position == 1 || position == 8 || position == 10;
    EXPECT_EQ(node.ActiveFlag(), !hidden);
    opened.clear();
    // Positions 1, 8 and 10 have hidden themselves; showing them again lets their store address be
    // checked too.
    node.SetActive(true);
    node.GetComponent<Button>()->Click();
    EXPECT_EQ(opened,
              std::vector<std::string>{std::string("market://details?id=") + listing->package});
    node.Destroy();
  }
  EXPECT_STREQ(VelScene::FindGameListing(VelGames::OrvantaBlackjack)->title, "Orvanta Blackjack");
}

TEST_F(PortfolioTest, PositionOutsideTheListOpensNothing) {
  // 0 and 13 lie just outside the valid range of 1 to 12. Such a button stays visible, but its
  // click records nothing.
  for (int position : {0, 13, -1}) {
    const auto game = static_cast<VelGames>(position);
    EXPECT_EQ(VelScene::FindGameListing(game), nullptr);
    EXPECT_STREQ(VelScene::VelGamesName(game), "");
    Node& node = Attach(game);
    EXPECT_TRUE(node.ActiveFlag());
    node.GetComponent<Button>()->Click();
    node.Destroy();
  }
  EXPECT_TRUE(opened.empty());
}

}  // namespace
