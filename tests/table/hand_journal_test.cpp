// The hand on the table in the player record: a bet that was never dealt comes back on the
// next start, and a dealt hand is dealt again from the same shoe with the player's commands,
// paying exactly what it would have paid had the game never stopped.
#include "table/hand/hand_journal.h"

#include <gtest/gtest.h>

#include <map>

#include "model/hand_history.h"
#include "model/hand_history_check.h"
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
  VelModel::VelHandSeeds seeds;
  seeds.secret.fill(0xab);
  seeds.playerSeed = "a|b c";  // the record's separator inside a player's seed
  seeds.handNumber = 18446744073709551615ULL;
  record.seeds = seeds;
  const auto back = VelHandRecord::FromText(record.ToText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToText(), record.ToText());
  EXPECT_EQ(back->shoe, record.shoe);
  EXPECT_EQ(back->city, VelModel::VelCity::London);
  EXPECT_EQ(back->seeds, seeds);

  // A record written before the committed shuffle is still read, without seeds.
  const std::string good = record.ToText();
  const std::string commandsOn = good.substr(0, good.find("BHS") + 3);
  const auto older = VelHandRecord::FromText("H1" + commandsOn.substr(2));
  ASSERT_TRUE(older);
  EXPECT_EQ(older->shoe, record.shoe);
  EXPECT_FALSE(older->seeds);

  const std::string secret = VelModel::ToHex(seeds.secret);
  for (const std::string& bad :
       {std::string(), std::string("H3") + good.substr(2), "H1" + good.substr(2),
        "H2" + commandsOn.substr(2), good.substr(0, good.rfind('|')), good + "|", good + "X",
        good.substr(0, good.find("|1|") + 1) + "-5" + good.substr(good.find("|1|") + 2),
        commandsOn + "|" + secret.substr(2) + good.substr(commandsOn.size() + 1 + secret.size()),
        commandsOn + "|" + secret + "|6|1", commandsOn + "|" + secret + "||x"})
    EXPECT_FALSE(VelHandRecord::FromText(bad)) << bad;
}

class HandJournalTest : public TableTest {
 protected:
  // What a killed game leaves behind: the store as it was, nothing in memory.
  std::map<std::string, std::string> Kill() {
    return {{"wallet", std::to_string(StoredCash())},
            {"tablehand", VelPlayerPreferences::HandOnTable()},
            {"tablepace", std::to_string(static_cast<int>(VelPlayerPreferences::TablePace()))},
            {"playerseed", VelPlayerPreferences::PlayerSeed()},
            {"handnumber", std::to_string(VelPlayerPreferences::HandNumber())}};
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
    VelPlayerPreferences::SetPlayerSeed(left.at("playerseed"));
    VelPlayerPreferences::SetHandNumber(std::stoull(left.at("handnumber")));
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
  // The history keeps the hand as it was dealt before the kill. (A stacked shoe is not the one
  // its seeds give: AResumedHandIsTheHandItsCommitmentBound checks the verdict.)
  const std::vector<VelModel::VelHandHistory::Entry> kept = VelModel::VelHandHistory::Newest();
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_TRUE(kept[0].record) << kept[0].problem;
  EXPECT_EQ(kept[0].record->commands, "HS");
  EXPECT_EQ(kept[0].record->hands.front().cards, (std::vector<VelCard>{H(10), S(6), S(2)}));
  EXPECT_EQ(kept[0].record->dealer, (std::vector<VelCard>{C(9), D(7), D(10)}));
  EXPECT_EQ(kept[0].record->net, 100);
  EXPECT_NE(VelModel::CheckHandRecord(*kept[0].record).problem.find("from the shoe of its seeds"),
            std::string::npos);
}

// Killed during a hand dealt from its seeds: the next run deals the hand whose commitment was
// shown before the kill, goes on showing that commitment, and reveals its secret at the end;
// the next hand gets a secret of its own, though the run starts again from the same seed.
TEST_F(HandJournalTest, AResumedHandIsTheHandItsCommitmentBound) {
  Open({}, {.minimumBet = 100, .decks = 8, .cash = 1000});
  const VelModel::VelSeed commitment = game->FairDeal->Commitment();
  const std::string shown =
      VelScene::FindNamed(game->GetNode(), "Commitment")->GetComponent<engine::TextView>()->Text();
  DealAndWait();
  ASSERT_TRUE(VelHandJournal::Stored() && VelHandJournal::Stored()->dealt);
  const std::vector<VelCard> player = Player().Hand().Cards();
  const std::vector<VelCard> dealer = Dealer().Hand().Cards();

  Restart(Kill());
  ASSERT_TRUE(game->FairDeal);
  EXPECT_EQ(game->FairDeal->Commitment(), commitment);
  EXPECT_EQ(
      VelScene::FindNamed(game->GetNode(), "Commitment")->GetComponent<engine::TextView>()->Text(),
      shown);
  ASSERT_TRUE(secondRunner->RunUntil(
      [&] {
        if (Game::GameState() == VelGameState::WaitForPlayerInput && !game->Resuming() &&
            !game->PlayerActionRunning())
          game->PlayerDidStand();
        if (Game::GameState() == VelGameState::OfferInsurance && !game->Resuming())
          game->IgnoreInsurance();
        return game->FairDeal->Revealed().has_value();
      },
      20));
  const VelModel::VelHandSeeds seeds = *game->FairDeal->Revealed();
  EXPECT_EQ(VelModel::Commitment(seeds.secret), commitment);
  EXPECT_EQ(seeds.handNumber, 1u);
  const std::vector<VelCard> shoe = VelModel::CommittedShoe(seeds, 8);
  EXPECT_EQ(
      std::vector<VelCard>(Player().Hand().Cards().begin(), Player().Hand().Cards().begin() + 2),
      (std::vector<VelCard>{shoe[0], shoe[2]}));
  EXPECT_EQ(std::vector<VelCard>(player.begin(), player.begin() + 2),
            (std::vector<VelCard>{shoe[0], shoe[2]}));
  EXPECT_EQ(dealer[0], shoe[1]);
  const auto kept = VelModel::VelHandHistory::Newest(1);
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_TRUE(kept[0].record);
  EXPECT_EQ(kept[0].record->verdict, VelModel::VelHandVerdict::Verified) << "the resumed hand";
  ASSERT_TRUE(secondRunner->RunUntil(
      [&] { return Game::GameState() == VelGameState::WaitForPlayerBets; }, 20));
  EXPECT_NE(game->FairDeal->Commitment(), commitment);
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
