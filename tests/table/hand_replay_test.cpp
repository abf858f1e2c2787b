// A kept hand dealt again on the table from the HISTORY panel: its cards fly to the seats they
// went to, a split and the results show as they did, no chip moves, and the table takes the next
// deal once it is over.
#include <gtest/gtest.h>

#include "model/hand_history.h"
#include "model/hand_history_text.h"
#include "table/scene/placement.h"
#include "table_fixture.h"
#include "widgets/history_panel.h"

namespace table_test {
namespace {

using VelModel::VelHandHistory;

class HandReplayTest : public TableTest {
 protected:
  VelScene::VelHistoryPanel& History() {
    engine::Node* layer = VelScene::FindNamed(*engine.Roots().front(), "HistoryLayer");
    EXPECT_NE(layer, nullptr);
    return *layer->GetComponent<VelScene::VelHistoryPanel>();
  }
  VelScene::VelButton* Named(const char* name) {
    engine::Node* node = VelScene::FindNamed(*engine.Roots().front(), name);
    return node ? node->GetComponent<VelScene::VelButton>() : nullptr;
  }
  std::vector<VelCard> Cards(const VelController::VelPlayerController& seat) {
    return seat.Hand().Cards();
  }
};

TEST_F(HandReplayTest, ASplitHandIsDealtAgainAsItWasPlayedAndNoChipMoves) {
  // Eights split: 8H 3C then KD on the split hand, 8S 10H on the player's; the dealer 9C 7D 6S.
  Open({S(8), C(9), H(8), D(7), C(3), H(10), D(13), S(6)}, {.cash = 5000});
  DealAndWait();
  Tap(game->ButtonSplit.Get());
  AwaitTurn();
  Tap(game->ButtonHit.Get());
  AwaitTurn();
  Tap(game->ButtonStand.Get());
  AwaitTurn();
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(FinishHand());
  ASSERT_EQ(VelHandHistory::HandsKept(), 1);
  const VelModel::VelHandHistoryRecord kept = *VelHandHistory::Newest(1)[0].record;
  ASSERT_EQ(kept.hands.size(), 2u);
  const int cash = Cash();

  Tap(Named("ButtonHistory"));
  runner.Frame();
  VelScene::VelHistoryPanel& history = History();
  ASSERT_TRUE(history.IsOpen());
  EXPECT_NE(history.RowText(0).find("Las Vegas  +200"), std::string::npos) << history.RowText(0);
  Tap(history.Rows[0].Get());
  runner.Frame();
  EXPECT_EQ(history.ShownHand(), 0);
  EXPECT_NE(history.HandText().find("Hand 2: 8\u2660 10\u2665 (18)"), std::string::npos)
      << history.HandText();
  Tap(history.ReplayButton.Get());
  runner.Frame();
  EXPECT_FALSE(history.IsOpen());
  ASSERT_TRUE(game->Replaying());
  game->DealCards();  // the table shows the kept hand: no deal now
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerBets);

  ASSERT_TRUE(support::RunUntil(
      runner, [&] { return Dealer().Hand().CardCount() == 3 && !Split().Hand().IsEmpty(); }, 20.0,
      "the replayed hand dealt"));
  EXPECT_EQ(Cards(Split()), kept.hands[0].cards);
  EXPECT_EQ(Cards(Player()), kept.hands[1].cards);
  EXPECT_EQ(Dealer().Hand().Cards(), kept.dealer);
  ASSERT_TRUE(support::RunUntil(
      runner, [&] { return !game->Replaying(); }, 20.0, "its end"));
  EXPECT_TRUE(Player().Hand().IsEmpty());
  EXPECT_TRUE(Dealer().Hand().IsEmpty());
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(VelHandHistory::HandsKept(), 1);  // a replay is no hand of its own
  EXPECT_TRUE(game->ButtonDeal->IsActive());
}

TEST_F(HandReplayTest, SharingAKeptHandGivesItsCardsAndSeedsAsText) {
  Open({H(10), C(9), S(9), D(7), C(13)}, {.cash = 5000});
  DealAndWait();
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(FinishHand());
  VelScene::VelHistoryPanel& history = History();
  history.Open();
  history.ShowHand(0);
  history.ShareHand();
  // Without a platform share the stand-in says nothing was shared; the text is what was asked.
  EXPECT_FALSE(history.Notice().empty());
  const std::string text = VelModel::HandShareText(*VelHandHistory::Newest(1)[0].record);
  EXPECT_NE(text.find("Me: 10\u2665 9\u2660 (19) Won +100"), std::string::npos) << text;
  EXPECT_NE(text.find("Dealer: 9\u2663 7\u2666 K\u2663 (26)"), std::string::npos) << text;
}

}  // namespace
}  // namespace table_test
