// The table as a screen reader meets it: a hand played only through the controls it is given,
// by their names, and the sentences said along the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "table_fixture.h"

namespace table_test {
namespace {

class TableAnnouncerTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    engine::Announcer::Clear();
  }
  void TearDown() override {
    engine::Announcer::Clear();
    TableTest::TearDown();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& c : engine::AccessibleControls(engine)) names.push_back(c.name);
    return names;
  }
  // Presses the control read by this name, as the page's mirrored button does; fails when the
  // screen offers no enabled control of that name within a few seconds.
  void Press(const std::string& name) {
    engine::Button* found = nullptr;
    support::RunUntil(
        runner,
        [&] {
          if (game->PlayerActionRunning()) return false;  // a card still on its way
          for (const auto& c : engine::AccessibleControls(engine))
            if (c.name == name && c.enabled) found = c.button.Get();
          return found != nullptr;
        },
        10.0, "a control named " + name);
    ASSERT_NE(found, nullptr);
    found->Click();
    runner.Frame();
  }
  // Waits until this sentence has been said.
  bool Said(const std::string& sentence, double seconds = 20.0) {
    const bool said = support::RunUntil(
        runner,
        [&] {
          const auto all = engine::Announcer::Since(0);
          return std::find(all.begin(), all.end(), sentence) != all.end();
        },
        seconds, "\"" + sentence + "\"");
    if (!said)
      for (const std::string& s : engine::Announcer::Since(0)) ADD_FAILURE() << "said: " << s;
    return said;
  }
};

TEST_F(TableAnnouncerTest, AHandIsPlayedByNameAndToldAloud) {
  // Player 10 6 against the dealer's 9 and 10: a stand loses the bet of 100.
  Open({S(10), H(9), D(6), C(10)}, {.minimumBet = 100, .cash = 1000});
  EXPECT_TRUE(Said("Your bet is 100. Deal when ready."));
  // The bet row reads left to right, and the tray's chips by their worth.
  const auto names = Names();
  const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n); };
  ASSERT_NE(at("Deal"), names.end());
  EXPECT_LT(at("Clear"), at("Deal"));
  EXPECT_LT(at("Deal"), at("x2 bet"));
  EXPECT_NE(at("Chip 50"), names.end());
  EXPECT_LT(at("x2 bet"), at("Chip 50"));

  Press("Deal");
  EXPECT_TRUE(Said("Dealer shows 9. You have 16. Hit, stand or double."));
  Press("Stand");
  EXPECT_TRUE(Said("Dealer has 19. You lose 100."));
  // Said while the banner shows, not after it.
  EXPECT_NE(Game::GameState(), VelGameState::WaitForPlayerBets);
  EXPECT_EQ(Cash(), 900);
}

// Each result in words, with what the hand brought all told.
struct ResultCase {
  const char* what;
  std::vector<VelCard> cards;  // player, dealer, player, dealer, then the draws
  std::vector<std::string> presses;
  std::string turn;  // said when the turn comes; "" when none comes
  std::string result;
};

class EveryResult : public TableAnnouncerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(EveryResult, SaysWhatTheHandBrought) {
  const ResultCase& c = GetParam();
  Open(c.cards, {.minimumBet = 100, .cash = 1000});
  Press("Deal");
  if (!c.turn.empty()) {
    EXPECT_TRUE(Said(c.turn));
  }
  for (const std::string& press : c.presses) Press(press);
  EXPECT_TRUE(Said(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Hands, EveryResult,
    ::testing::Values(
        ResultCase{"bust",
                   {S(10), H(9), D(6), C(10), S(13)},
                   {"Hit"},
                   "Dealer shows 9. You have 16. Hit, stand or double.",
                   "You bust with 26. You lose 100."},
        ResultCase{"dealer_bust",
                   {S(10), H(10), D(8), C(6), S(12)},
                   {"Stand"},
                   "Dealer shows 10. You have 18. Hit, stand or double.",
                   "Dealer busts with 26. You win 100."},
        ResultCase{"push",
                   {S(10), H(10), D(9), C(9)},
                   {"Stand"},
                   "Dealer shows 10. You have 19. Hit, stand or double.",
                   "Dealer has 19. Push. You get your stake back."},
        // The insurance question is answered by the controls' own names.
        ResultCase{"insurance",
                   {S(10), H(1), D(6), C(9)},
                   {"No thanks", "Stand"},
                   "Dealer shows an ace. You have 16. Insurance for 50: buy or no thanks?",
                   "Dealer has 20. You lose 100."},
        ResultCase{"natural", {S(1), H(9), D(13), C(7)}, {}, "", "Blackjack! You win 150."},
        ResultCase{"double",
                   {S(6), H(10), D(5), C(7), S(10)},
                   {"Double"},
                   "Dealer shows 10. You have 11. Hit, stand or double.",
                   "Dealer has 17. You win 200."},
        ResultCase{"soft_hand",
                   {S(1), H(10), D(6), C(8), S(3)},
                   {"Hit", "Stand"},
                   "Dealer shows 10. You have soft 17. Hit, stand or double.",
                   "Dealer has 18. You win 100."},
        // One split hand pushes, the other loses: each is told, then the whole.
        ResultCase{"split",
                   {S(8), H(10), D(8), C(9), S(13), H(1)},
                   {"Split", "Stand", "Stand"},
                   "Dealer shows 10. You have 16. Hit, stand, double or split.",
                   "Dealer has 19. First hand 19: Push. Second hand 18: Lost. You lose 100."}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace table_test
