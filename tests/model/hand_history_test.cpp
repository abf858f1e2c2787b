// The hand history's records: their text round-trips, a damaged or altered one is never taken
// for a good one, the check finds every change to a hand's seeds, cards, results and nets, and
// the ring keeps the newest hands.
#include "model/hand_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/fairness/committed_shoe.h"
#include "model/hand_history_check.h"
#include "support/history_records.h"

namespace VelModel {
namespace {

using support::CommittedRecord;
using support::SecretOf;

TEST(HandHistoryRecord, RoundTripsThroughItsText) {
  for (const VelHandHistoryRecord& r :
       {CommittedRecord("S", 1), CommittedRecord("PSS", 6), CommittedRecord("HS", 8)}) {
    // The record must be a verified hand to begin with; the check's own finding is printed if it
    // is not.
    ASSERT_EQ(r.verdict, VelHandVerdict::Verified) << CheckHandRecord(r).problem;
    std::string why;
    // A refused text gives an empty optional and puts the reason in why, so the assertion has to
    // come before the record is read through *back.
    const std::optional<VelHandHistoryRecord> back =
        VelHandHistoryRecord::FromText(r.ToText(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, r);
  }
}

// Any change to the stored text that leaves its checksum as it was is damage, never a hand.
TEST(HandHistoryRecord, DamagedTextIsRefused) {
  const std::string text = CommittedRecord("PSS", 1).ToText();
  std::string flipped = text;
  // Flips the lowest bit of the character after the first separator found from position 40 on. The
  // text keeps its length, so the damage cannot be noticed by size alone.
  flipped[text.find('|', 40) + 1] ^= 1;
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"truncated", text.substr(0, text.size() / 2)},
      {"last byte cut", text.substr(0, text.size() - 1)},
      {"a bit flipped", flipped},
      {"empty", ""},
      {"another format", "H1|0|5|10000|1|0|0|0|0||"},
  };
  // A refusal has two parts, both required: no record, and a reason for it.
  for (const auto& [name, bad] : damaged) {
    std::string why;
    EXPECT_FALSE(VelHandHistoryRecord::FromText(bad, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

// A record rewritten with a fresh checksum reads, but its check names what was changed.
TEST(HandHistoryCheck, FindsEveryAlteredPartOfAHand) {
  // Each case pairs one edit of a good record with words that the check's answer must contain, so
  // a change that is caught for an unrelated reason still fails the test.
  struct Change {
    const char* name;
    std::function<void(VelHandHistoryRecord&)> apply;
    const char* problem;  // a part of the check's answer
  };
  const std::vector<Change> changes = {
      {"flipped card",
       [](VelHandHistoryRecord& r) {
         // Clubs become hearts and any other suit becomes clubs, so the card always changes. Its
         // rank stays, which leaves the hand's total as it was: only a comparison of the cards
         // themselves can find this.
         VelCard& c = r.hands[0].cards[0];
         c = VelCard(c.Suit() == VelCardSuit::Clubs ? VelCardSuit::Hearts : VelCardSuit::Clubs,
                     c.Rank());
       },
       "the cards of hand 1"},
      {"dealer card", [](VelHandHistoryRecord& r) { r.dealer.pop_back(); }, "dealer"},
      {"secret seed", [](VelHandHistoryRecord& r) { r.secretSeed = ToHex(SecretOf(9)); },
       "commitment is not the SHA-256"},
      {"player seed", [](VelHandHistoryRecord& r) { r.playerSeed += "!"; },
       "the shoe of its seeds"},
      {"hand number", [](VelHandHistoryRecord& r) { r.handNumber += 1; }, "the shoe of its seeds"},
      {"result",
       [](VelHandHistoryRecord& r) {
         // A won hand becomes lost and any other outcome becomes won, so the new result always
         // differs. This edit needs a record with at least two hands.
         r.hands[1].outcome =
             r.hands[1].outcome == VelHandOutcome::Won ? VelHandOutcome::Lost : VelHandOutcome::Won;
       },
       "is recorded as"},
      {"hand's net", [](VelHandHistoryRecord& r) { r.hands[0].net += 100; }, "the net of hand 1"},
      {"whole net", [](VelHandHistoryRecord& r) { r.net += 5; }, "the hand's net"},
      {"a command", [](VelHandHistoryRecord& r) { r.commands = "PSH"; }, ""},
      {"seeds dropped",
       [](VelHandHistoryRecord& r) {
         // With the commitment and the secret gone the cards can no longer be compared with a shoe
         // made from them. The same card is then put in two hands, and the answer has to speak of
         // the deck.
         r.commitment.clear();
         r.secretSeed.clear();
         r.hands[0].cards[0] = r.hands[1].cards[0];
       },
       "deck"},
  };
  const VelHandHistoryRecord good = CommittedRecord("PSS", 1);
  // The untouched record must pass first, or the failures below would say nothing about the edits.
  ASSERT_TRUE(CheckHandRecord(good).Ok()) << CheckHandRecord(good).problem;
  for (const Change& change : changes) {
    // Every case starts from a new copy, so the edits never add up.
    VelHandHistoryRecord r = good;
    change.apply(r);
    // Writing the edited record out again gives it a checksum that fits, so reading must succeed
    // and finding the change is left to CheckHandRecord.
    const std::optional<VelHandHistoryRecord> read = VelHandHistoryRecord::FromText(r.ToText());
    ASSERT_TRUE(read) << change.name;
    const VelHandCheck check = CheckHandRecord(*read);
    EXPECT_FALSE(check.Ok()) << change.name;
    EXPECT_NE(check.problem.find(change.problem), std::string::npos)
        << change.name << ": " << check.problem;
  }
}

TEST(HandHistory, KeepsTheNewestHandsNewestFirst) {
  // The history keeps its hands in the installed store, so this one in memory gives the test an
  // empty history and keeps its hands out of any lasting one.
  engine::InstallStore(std::make_unique<engine::MemoryStore>());
  VelHandHistoryRecord r = CommittedRecord("S", 1);
  // Three hands more than the ring holds, so exactly the three oldest must drop out.
  const int written = VelHandHistory::kHandsKept + 3;
  for (int i = 0; i < written; ++i) {
    // Since hands are numbered from 1, the stake equals the hand's number, and the checks below
    // can tell that each number still belongs to its own record.
    r.stake = i + 1;  // tells the hands apart
    VelHandHistory::Add(r);
  }
  const std::vector<VelHandHistory::Entry> all = VelHandHistory::Newest();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(VelHandHistory::kHandsKept));
  EXPECT_EQ(all.front().number, written);
  EXPECT_EQ(all.front().record->stake, written);
  // Hands 1, 2 and 3 were overwritten, and the rest keep their numbers instead of being counted
  // anew, so the oldest one left is 4.
  EXPECT_EQ(all.back().number, 4);
  EXPECT_EQ(all.back().record->stake, 4);
  // The argument caps how many entries come back, even though the ring holds more.
  ASSERT_EQ(VelHandHistory::Newest(2).size(), 2u);
  // Takes the store away again, so that later tests do not find these hands.
  engine::InstallStore(nullptr);
}

}  // namespace
}  // namespace VelModel
