#include <gtest/gtest.h>

#include <string>

#include "model/best_play_chart.h"
#include "model/best_play_first_moves.h"
#include "tools/exact_play.h"

namespace {

using VelModel::BestPlayFirstMove;
using VelModel::BestPlayFirstMoves;

TEST(ShippedFirstMovesTest, LoadsOnlyForTheseRulesAndWhole) {
  const BestPlayFirstMoves* shipped = BestPlayFirstMoves::Shipped();
  ASSERT_NE(shipped, nullptr);
  const std::string text(VelModel::ShippedBestPlayFirstMovesText());
  EXPECT_EQ(shipped->Format(), text);

  auto refusal = [](std::string changed) {
    std::string error;
    EXPECT_FALSE(BestPlayFirstMoves::Parse(changed, error).has_value());
    return error;
  };
  std::string otherRules = text;
  otherRules.replace(otherRules.find("hard 16"), 7, "hard 15");
  EXPECT_NE(refusal(otherRules).find("other rules"), std::string::npos);
  std::string otherVersion = text;
  otherVersion.replace(otherVersion.find("version 2"), 9, "version 1");
  EXPECT_NE(refusal(otherVersion).find("version"), std::string::npos);
  // A start left out, one too many, a value that is not a number, a split where none is allowed
  // (the last start, tens against a ten, may be split: one value short).
  const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
  const std::string lastLine = text.substr(last);
  EXPECT_NE(refusal(text.substr(0, last)).find("missing"), std::string::npos);
  EXPECT_NE(refusal(text + lastLine).find("more than"), std::string::npos);
  EXPECT_NE(refusal(text.substr(0, last) + "x" + lastLine).find("not the values"),
            std::string::npos);
  EXPECT_NE(refusal(text.substr(0, last) + lastLine.substr(0, lastLine.rfind(' ')) + "\n")
                .find("not the values"),
            std::string::npos);
}

// A sample of the shipped table worked out again, exactly: the starts where the table engine's
// shortcuts chose another move (one deck: threes against six and eight, sixes against seven,
// sevens against eight; six decks: hard 10 and two fives against a two), and a few more on
// every deck count. The splits of small pairs on many decks take far too long here; of those
// only stand, hit and double are checked.
TEST(ShippedFirstMovesTest, SampledStartsAreExact) {
  struct Start {
    int decks, first, second, up;
    bool split = true;
  };
  const Start sample[] = {
      {1, 3, 3, 6},   {1, 3, 3, 8},        {1, 6, 6, 7},   {1, 7, 7, 8},        {1, 1, 7, 1},
      {6, 2, 8, 2},   {6, 3, 7, 2},        {6, 4, 6, 2},   {6, 5, 5, 2, false}, {2, 9, 9, 7},
      {2, 1, 6, 3},   {3, 10, 6, 10},      {3, 1, 1, 4},   {4, 8, 8, 10},       {4, 2, 9, 9},
      {5, 10, 10, 6}, {5, 4, 4, 5, false}, {7, 10, 10, 8}, {7, 1, 2, 5},        {8, 8, 8, 9},
      {8, 10, 2, 3},
  };
  const BestPlayFirstMoves* shipped = BestPlayFirstMoves::Shipped();
  ASSERT_NE(shipped, nullptr);
  for (const Start& s : sample) {
    const std::string what = std::to_string(s.decks) + " decks, " + std::to_string(s.first) + "-" +
                             std::to_string(s.second) + " v " + std::to_string(s.up);
    const BestPlayFirstMove* file = shipped->Find(s.decks, s.first, s.second, s.up);
    ASSERT_NE(file, nullptr) << what;
    const BestPlayFirstMove exact = exact_play::ExactPlay(VelModel::ShoeCounts::Decks(s.decks))
                                        .FirstMove(s.first, s.second, s.up, s.split);
    // The file keeps millionths of the stake.
    EXPECT_NEAR(file->stand, exact.stand, 1e-6) << what;
    EXPECT_NEAR(file->hit, exact.hit, 1e-6) << what;
    EXPECT_NEAR(file->hitWithoutDouble, exact.hitWithoutDouble, 1e-6) << what;
    EXPECT_NEAR(file->twice, exact.twice, 1e-6) << what;
    if (s.split) {
      EXPECT_EQ(file->CanSplit(), exact.CanSplit()) << what;
      if (exact.CanSplit()) {
        EXPECT_NEAR(file->split, exact.split, 1e-6) << what;
      }
    }
  }
}

}  // namespace
