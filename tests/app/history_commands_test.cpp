// `--history` and `--verify-history` on the player's own store: the kept hands survive a store
// restored from its last good copy, and every kind of alteration is reported by the check,
// naming the first hand that does not verify.
#include "app/history_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "model/hand_history.h"
#include "model/player_preferences.h"
#include "platform/sqlite/sqlite_store.h"
#include "support/history_records.h"

namespace {

namespace fs = std::filesystem;
using VelModel::VelHandHistory;
using VelModel::VelHandHistoryRecord;
using VelModel::VelPlayerPreferences;

// Gives each test a store file in a temporary folder of its own. The installed store is shared by
// the whole process, so a test changes it only through Open and Close and leaves none behind.
class HistoryCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's in place, so it needs a string that can
    // be changed, and the path is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "orvanta-history-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "preferences.db";
    engine::Log::SetEchoToStandardError(false);
    Open();
  }
  void TearDown() override {
    // The store is let go before its folder is deleted, so the database is not removed underneath
    // it.
    engine::InstallStore(nullptr);
    engine::Log::SetEchoToStandardError(true);
    fs::remove_all(folder_);
  }
  // Opens the same file each time, so Close followed by Open stands for the game being quit and
  // started again.
  void Open() { engine::InstallStore(engine::SqliteStore::Open(file_)); }
  void Close() { engine::InstallStore(nullptr); }

  // Three hands: a plain one, a split one and one of six decks.
  std::vector<VelHandHistoryRecord> PlayThree() {
    // Added in this order, they become hands #1, #2 and #3, kept at indexes 0, 1 and 2 of the
    // store.
    std::vector<VelHandHistoryRecord> hands = {support::CommittedRecord("S", 1),
                                               support::CommittedRecord("PSS", 1),
                                               support::CommittedRecord("HS", 6)};
    for (const VelHandHistoryRecord& r : hands) VelHandHistory::Add(r);
    return hands;
  }

  fs::path folder_, file_;
};

TEST_F(HistoryCommandsTest, TheHistorySurvivesAStoreRestoredFromItsLastGoodCopy) {
  const std::vector<VelHandHistoryRecord> played = PlayThree();
  Close();
  Open();  // a start whose check passed keeps the copy
  Close();
  // Overwrites the whole database with 8,192 letters, which is no SQLite file, so the next Open
  // can find the hands only in the copy. The store has to be closed first, or it would still be
  // using the file.
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
  Open();

  const std::vector<VelHandHistory::Entry> kept = VelHandHistory::Newest();
  ASSERT_EQ(kept.size(), 3u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_TRUE(kept[i].record) << kept[i].problem;
    // Newest lists the last hand first while the played hands are oldest first, so the index runs
    // backwards: of three, kept[0] is played[2] and kept[2] is played[0].
    EXPECT_EQ(*kept[i].record, played[played.size() - 1 - i]);
  }
  std::string out;
  EXPECT_EQ(app::VerifyHandHistory(out), 0) << out;
  EXPECT_NE(out.find("3 hands checked: 3 verified."), std::string::npos) << out;
}

TEST_F(HistoryCommandsTest, PrintsTheNewestHandsFirstAndSaysWhichAreDamaged) {
  PlayThree();
  // Index 0 is the oldest hand, shown as #1. The damaged entry keeps its place and number in the
  // list instead of being dropped.
  VelPlayerPreferences::SetHandHistoryEntry(0, "R1|garbage");
  std::string out;
  EXPECT_EQ(app::PrintHandHistory(app::kHistoryHandsShown, out), 0);
  const std::size_t third = out.find("#3  ");
  const std::size_t second = out.find("#2  ");
  const std::size_t first = out.find("#1  DAMAGED");
  ASSERT_NE(third, std::string::npos) << out;
  EXPECT_LT(third, second);
  EXPECT_LT(second, first);
  EXPECT_NE(out.find("London 100-20,000, 6 decks"), std::string::npos) << out;
  out.clear();
  // With a limit of one, only the newest hand, #3, may appear. The text is cleared beforehand so
  // that the first printing cannot be found again.
  app::PrintHandHistory(1, out);
  EXPECT_EQ(out.find("#2"), std::string::npos) << out;
}

TEST_F(HistoryCommandsTest, AnAlteredHandFailsTheCheckAndIsNamed) {
  struct Alteration {
    const char* name;
    std::function<std::string(VelHandHistoryRecord)> stored;  // the text kept for hand #2
    const char* problem;
  };
  const std::vector<Alteration> alterations = {
      {"flipped card",
       [](VelHandHistoryRecord r) {
         // Moves the card to the next rank in the same suit, with 13 going round to 1: a 5 becomes
         // a 6 and a 13 becomes a 1. The card always changes and stays a valid one.
         r.dealer[0] = VelModel::VelCard(r.dealer[0].Suit(), r.dealer[0].Rank() % 13 + 1);
         return r.ToText();
       },
       "the dealer's cards"},
      {"changed seed",
       [](VelHandHistoryRecord r) {
         // The record is still well formed, but its seed no longer fits the commitment stored
         // beside it, which is what the check has to name.
         r.secretSeed = VelModel::ToHex(support::SecretOf(4));
         return r.ToText();
       },
       "commitment"},
      {"changed result",
       [](VelHandHistoryRecord r) {
         // Turns a loss into a win and anything else into a loss, so the stored outcome differs
         // from the real one whatever the hand gave.
         r.hands[0].outcome = r.hands[0].outcome == VelModel::VelHandOutcome::Lost
                                  ? VelModel::VelHandOutcome::Won
                                  : VelModel::VelHandOutcome::Lost;
         return r.ToText();
       },
       "is recorded as"},
      {"truncated record",
       [](const VelHandHistoryRecord& r) {
         const std::string text = r.ToText();
         // Cutting off the last 20 characters leaves a text that cannot be read back as a record,
         // so it is reported as damaged and not as a hand with wrong contents.
         return text.substr(0, text.size() - 20);
       },
       "damaged"},
  };
  const std::vector<VelHandHistoryRecord> played = PlayThree();
  for (const Alteration& a : alterations) {
    // Each round starts from the untouched second hand and overwrites the alteration before it, so
    // exactly one of the three hands is wrong at a time. Index 1 is the hand reported as #2.
    VelPlayerPreferences::SetHandHistoryEntry(1, a.stored(played[1]));
    std::string out;
    // The result is 1 when a hand does not verify, against 0 for the intact history in the first
    // test.
    EXPECT_EQ(app::VerifyHandHistory(out), 1) << a.name;
    EXPECT_NE(out.find("hand #2 "), std::string::npos) << a.name << ": " << out;
    EXPECT_NE(out.find(a.problem), std::string::npos) << a.name << ": " << out;
    EXPECT_NE(out.find("The first hand that does not verify: hand #2"), std::string::npos) << out;
    EXPECT_NE(out.find("2 verified, 1 that do not verify"), std::string::npos) << out;
  }
}

TEST(HistoryOptions, TheCountIsOptionalAndAtLeastOne) {
  EXPECT_EQ(app::ParseOptions({"--history"}).history, app::kHistoryHandsShown);
  EXPECT_EQ(app::ParseOptions({"--history", "7"}).history, 7);
  // The next option is no count: it is read as itself.
  const app::Options both = app::ParseOptions({"--history", "--verify-history"});
  // The option that follows must neither be swallowed as the count nor refused as a bad one, so
  // the default count applies and both options take effect.
  EXPECT_EQ(both.history, app::kHistoryHandsShown);
  EXPECT_TRUE(both.verifyHistory);
  EXPECT_EQ(app::ParseOptions({"--history", "0"}).error,
            "--history takes a whole number of at least 1, not '0'");
}

}  // namespace
