// The hand on the table in the player record: a bet that was never dealt comes back on the
// next start, and a dealt hand is dealt again from the same shoe with the player's commands,
// paying exactly what it would have paid had the game never stopped.
#include "table/hand/hand_journal.h"

#include <gtest/gtest.h>

#include <map>

#include "online/statistics.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelController::VelHandJournal;
using VelController::VelHandRecord;
using VelModel::VelPlayerPreferences;

TEST(HandRecord, RoundTripsAndRefusesDamagedText) {
  VelHandRecord record;
  record.city = VelModel::VelCity::London;
  record.minimumBet = 2000;
  record.maximumBet = 50000;
  record.decks = 2;
  record.stake = 6000;
  record.paid = 4000;
  record.dealt = true;
  record.stakeAtDeal = 4000;
  record.shoe = {S(1), H(13), D(10), C(2)};
  record.commands = "BHS";
  const auto back = VelHandRecord::FromText(record.ToText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToText(), record.ToText());
  EXPECT_EQ(back->shoe, record.shoe);
  EXPECT_EQ(back->city, VelModel::VelCity::London);

  const std::string good = record.ToText();
  for (const std::string& bad :
       {std::string(), std::string("H2") + good.substr(2), good.substr(0, good.size() - 4),
        good + "|", good + "X",
        good.substr(0, good.find("|1|") + 1) + "-5" + good.substr(good.find("|1|") + 2)})
    EXPECT_FALSE(VelHandRecord::FromText(bad)) << bad;
}

class HandJournalTest : public TableTest {
 protected:
  // What a killed game leaves behind: the store as it was, nothing in memory.
  std::map<std::string, std::string> Kill() {
    return {{"wallet", std::to_string(StoredCash())},
            {"tablehand", VelPlayerPreferences::HandOnTable()},
            {"tablepace", std::to_string(static_cast<int>(VelPlayerPreferences::TablePace()))}};
  }
  // A new run on what the last one left: a fresh wallet read from the store, a new table.
  void Restart(const std::map<std::string, std::string>& left) {
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelModel::VelStatistics::ResetForTests();
    VelModel::VelPlayerWallet::ResetForTests();
    VelPlayerPreferences::SetAvailableCash(std::stoi(left.at("wallet")));
    VelPlayerPreferences::SetHandOnTable(left.at("tablehand"));
    VelPlayerPreferences::SetTablePace(
        static_cast<VelModel::VelTablePace>(std::stoi(left.at("tablepace"))));
    VelHandJournal::ReturnUndealtStake();
    secondRunner.reset();
    second.reset();
    second.emplace();
    secondRunner.emplace(*second);
    table::BuildGamePlayScene(*second);
    secondRunner->Frame();
    game = second->FindFirst<Game>();
  }
  void Play(const std::string& taps) {
    for (char tap : taps) {
      support::RunUntil(
          runner,
          [&] {
            return Game::GameState() == VelGameState::WaitForPlayerInput &&
                   !game->PlayerActionRunning();
          },
          10, "the player's turn");
      Tap(tap == 'h' ? game->ButtonHit.Get() : game->ButtonStand.Get());
    }
  }

  std::optional<engine::Engine> second;
  std::optional<engine::HeadlessRunner> secondRunner;
};

TEST_F(HandJournalTest, ABetNeverDealtIsOnRecordAndComesBackOnTheNextStart) {
  Open({}, {.minimumBet = 100, .cash = 1000});
  ASSERT_EQ(Player().Bet(), 100);
  EXPECT_EQ(StoredCash(), 900);
  const auto record = VelHandJournal::Stored();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->stake, 100);
  EXPECT_FALSE(record->dealt);

  // A start without a hand played loses nothing, however often it happens.
  for (int run = 0; run < 3; ++run) {
    Restart(Kill());
    ASSERT_EQ(Player().Bet(), 100) << "the next table prepares its bet again";
    EXPECT_EQ(StoredCash() + VelHandJournal::Stored()->stake, 1000);
  }
}

// Player 16 hits to 18 and the game is killed; the next run deals the same cards again, replays
// the hit, and the player stands: the dealer's 16 draws a ten and busts. The same at every pace
// the player may have chosen.
class HandJournalPaceTest : public HandJournalTest,
                            public ::testing::WithParamInterface<VelModel::VelTablePace> {
 protected:
  void SetUp() override {
    VelScene::TableTiming::Fix(std::nullopt);
    VelPlayerPreferences::SetTablePace(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(EveryPace, HandJournalPaceTest,
                         ::testing::Values(VelModel::VelTablePace::Normal,
                                           VelModel::VelTablePace::Fast,
                                           VelModel::VelTablePace::Instant),
                         [](const auto& info) { return VelModel::VelTablePaceName(info.param); });

TEST_P(HandJournalPaceTest, ADealtHandIsResumedWithTheSameCardsAndCommands) {
  Open({H(10), C(9), S(6), D(7), S(2), D(10)}, {.minimumBet = 100, .cash = 1000});
  DealAndWait();
  Play("h");
  runner.RunUntil([&] { return !game->PlayerActionRunning(); }, 10);
  ASSERT_EQ(Player().Hand().CardCount(), 3);
  EXPECT_EQ(StoredCash(), 900);
  EXPECT_EQ(VelHandJournal::Stored()->commands, "H");

  Restart(Kill());
  ASSERT_TRUE(secondRunner->RunUntil(
      [&] {
        return Game::GameState() == VelGameState::WaitForPlayerInput && !game->Resuming() &&
               !game->PlayerActionRunning();
      },
      20));
  EXPECT_EQ(Player().Hand().Cards(), (std::vector<VelCard>{H(10), S(6), S(2)}));
  EXPECT_EQ(Dealer().Hand().Cards(), (std::vector<VelCard>{C(9), D(7)}));
  EXPECT_EQ(VelScene::TableTiming::Scale(), VelScene::TableTiming::ScaleOf(GetParam()))
      << "the replay over, the hand goes on at the player's pace";
  EXPECT_EQ(Player().Bet(), 100);
  EXPECT_EQ(StoredCash(), 900);

  secondRunner->Tap(VelScene::ScreenPoint(game->ButtonStand->GetNode()));
  ASSERT_TRUE(secondRunner->RunUntil(
      [&] { return Game::GameState() == VelGameState::WaitForPlayerBets; }, 20));
  EXPECT_EQ(Cash() + Player().Bet(), 1100) << "the next hand's bet prepared";
  EXPECT_FALSE(VelHandJournal::Stored() && VelHandJournal::Stored()->dealt);
}

// Killed while a blackjack's payout was already in the wallet but before the hand was reported:
// the payout is taken back, paid again, and the hand counts once.
TEST_F(HandJournalTest, APayoutBeforeTheReportIsNotPaidTwice) {
  Open({H(1), C(9), S(13), D(7)}, {.minimumBet = 100, .cash = 1000});
  DealAndWait();
  ASSERT_EQ(StateName(Game::GameState()), "PlayerHasBlackjack");
  runner.RunUntil([&] { return StoredCash() == 1150; }, 5);
  ASSERT_EQ(VelHandJournal::Stored()->paid, 250);

  Restart(Kill());
  ASSERT_TRUE(
      secondRunner->RunUntil([&] { return Game::GameState() == VelGameState::GameOver; }, 20));
  EXPECT_EQ(Cash(), 1150);
  EXPECT_EQ(
      VelModel::VelStatistics::Instance()->GetStatistic(VelModel::VelCity::LasVegas).HandsPlayed,
      1);
  EXPECT_FALSE(VelHandJournal::Stored() && VelHandJournal::Stored()->dealt);
}

// The out-of-chips screen sits between hands: leaving from behind it hands the bet back too.
TEST_F(HandJournalTest, LeavingFromTheOutOfChipsScreenReturnsTheBet) {
  Open({}, {.minimumBet = 100, .cash = 1000});
  Game::SetGameState(VelGameState::WaitForReward);
  game->QuitGame();
  EXPECT_EQ(StoredCash(), 1000);
  EXPECT_FALSE(VelHandJournal::Stored());
}

TEST_F(HandJournalTest, AHandLeftOnTheTableIsForfeitedOnlyByLeavingDuringIt) {
  Open({H(10), C(9), S(6), D(7)}, {.minimumBet = 100, .cash = 1000});
  DealAndWait();
  game->QuitGame();  // asks first
  EXPECT_TRUE(VelHandJournal::Stored());
  game->LeaveTable();
  EXPECT_FALSE(VelHandJournal::Stored());
  EXPECT_EQ(StoredCash(), 900);
}

}  // namespace
}  // namespace table_test
