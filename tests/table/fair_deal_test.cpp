// Every hand is dealt from the shoe its seeds make: the commitment shown before the deal is the
// SHA-256 of the secret revealed after it, the cards on the table are that shoe's, and each
// hand has a secret and a number of its own.
#include "table/hand/fair_deal.h"

#include <gtest/gtest.h>

#include "model/fairness/committed_shoe.h"
#include "model/hand_history.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelController::VelFairDeal;
using VelModel::VelPlayerPreferences;

// Reads the table from two sides, the fairness object and the text a player can see, so that a
// test can hold one against the other. Both helpers need Open to have built the table.
class FairDealTest : public TableTest {
 protected:
  VelFairDeal& Fair() { return *game->FairDeal; }
  // Gives an empty string for a node that is missing or hidden, by itself or by a parent, so an
  // empty result means nothing of it can be seen. A visible node must carry a TextView, as the
  // component is used unchecked.
  std::string Shown(const char* name) {
    engine::Node* node = VelScene::FindNamed(game->GetNode(), name);
    if (!node || !node->ActiveWithParents()) return "";
    return node->GetComponent<engine::TextView>()->Text();
  }
};

TEST_F(FairDealTest, EachHandIsDealtFromTheShoeItsCommitmentBindsAndItsSecretIsRevealed) {
  Open({}, {.minimumBet = 100, .decks = 2, .cash = 5000});
  for (std::uint64_t hand = 1; hand <= 3; ++hand) {
    SCOPED_TRACE("hand " + std::to_string(hand));
    // Taken before the deal, because once the hand is over Commitment() already answers for the
    // next one.
    const VelModel::VelSeed commitment = Fair().Commitment();
    const std::string shortHex = VelFairDeal::ShortHex(commitment);
    EXPECT_EQ(shortHex, VelModel::ToHex(commitment).substr(0, 8)) << "the full value's start";
    EXPECT_EQ(Shown("Commitment"), "HAND " + std::to_string(hand) + "  \xC2\xB7  COMMITMENT " +
                                       shortHex + "\xE2\x80\xA6");
    // Before hand 1 no hand has ended, so there is nothing to reveal; before hands 2 and 3 the
    // previous secret is still on screen.
    EXPECT_EQ(Shown("RevealedSeed").empty(), hand == 1) << "the last hand's secret, between hands";

    DealAndWait();
    ASSERT_TRUE(Fair().HandSeeds());
    EXPECT_EQ(Fair().HandSeeds()->handNumber, hand);
    EXPECT_EQ(VelPlayerPreferences::HandNumber(), hand) << "kept with the deal";
    EXPECT_EQ(Shown("RevealedSeed"), "") << "no secret shows during a hand";
    EXPECT_NE(Shown("Commitment").find(shortHex), std::string::npos);
    // Kept as a copy, to compare with what is revealed once the hand has ended.
    const VelModel::VelHandSeeds seeds = *Fair().HandSeeds();
    // The deck count must be the one given to Open, or the rebuilt shoe would not be the table's.
    const std::vector<VelCard> shoe = VelModel::CommittedShoe(seeds, 2);
    EXPECT_EQ(game->Deck().Cards(), shoe);
    // Cards go out in turn, player first, so the player holds shoe cards 0 and 2 and the dealer 1
    // and 3.
    EXPECT_EQ(Player().Hand().Cards()[0], shoe[0]);
    EXPECT_EQ(Dealer().Hand().Cards()[0], shoe[1]);
    EXPECT_EQ(Player().Hand().Cards()[1], shoe[2]);
    EXPECT_EQ(Dealer().Hand().Cards()[1], shoe[3]);

    // Between the reveal and the next bet only the secret shows, not the spent commitment.
    bool commitmentWithSecret = false;
    // The condition also plays the hand: the cards are not stacked, so it has to answer an
    // insurance offer as well as stand.
    support::RunUntil(
        runner,
        [&] {
          if (Game::GameState() == VelGameState::WaitForPlayerInput && !game->PlayerActionRunning())
            game->PlayerDidStand();
          if (Game::GameState() == VelGameState::OfferInsurance) game->IgnoreInsurance();
          // Looked at on every check and accumulated, since a brief overlap would be gone by the
          // end of the hand. Comparing with this hand's seeds keeps an earlier secret from
          // counting.
          if (Fair().Revealed() && *Fair().Revealed() == seeds &&
              Game::GameState() != VelGameState::WaitForPlayerBets)
            commitmentWithSecret |= !Shown("Commitment").empty();
          return Game::GameState() == VelGameState::WaitForPlayerBets;
        },
        30, "the end of the hand");
    EXPECT_FALSE(commitmentWithSecret);
    ASSERT_TRUE(Fair().Revealed());
    EXPECT_EQ(*Fair().Revealed(), seeds);
    // Hashing the revealed secret again must give the value shown before the deal.
    EXPECT_EQ(VelModel::Commitment(Fair().Revealed()->secret), commitment);
    EXPECT_EQ(Shown("RevealedSeed"), "HAND " + std::to_string(hand) + "  \xC2\xB7  SECRET SEED " +
                                         VelFairDeal::ShortHex(seeds.secret) +
                                         "\xE2\x80\xA6  REVEALED");
    EXPECT_NE(Fair().Commitment(), commitment) << "the next hand has a secret of its own";
    // The history keeps the hand with its seeds, and it checks out.
    const auto kept = VelModel::VelHandHistory::Newest(1);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].record);
    EXPECT_EQ(kept[0].record->secretSeed, VelModel::ToHex(seeds.secret));
    EXPECT_EQ(kept[0].record->handNumber, hand);
    EXPECT_EQ(kept[0].record->verdict, VelModel::VelHandVerdict::Verified);
  }
}

TEST_F(FairDealTest, TheShoeTakesThePlayersSeedAsItIsAtTheDeal) {
  Open({}, {.minimumBet = 100, .cash = 5000});
  const std::string before = VelPlayerPreferences::PlayerSeed();
  EXPECT_EQ(before.size(), 16u) << "a random seed of the player's from the start";
  // The commitment covers the secret alone, so the new player seed set below changes the shoe but
  // leaves this value valid.
  const VelModel::VelSeed commitment = Fair().Commitment();
  // Changed after the commitment was shown, before the deal.
  ASSERT_TRUE(VelPlayerPreferences::SetPlayerSeed("my own seed"));
  DealAndWait();
  ASSERT_TRUE(Fair().HandSeeds());
  EXPECT_EQ(Fair().HandSeeds()->playerSeed, "my own seed");
  EXPECT_EQ(VelModel::Commitment(Fair().HandSeeds()->secret), commitment);
  EXPECT_EQ(game->Deck().Cards(), VelModel::CommittedShoe(*Fair().HandSeeds(), 1));

  // An empty seed and one of 65 characters are refused, and a refusal leaves the stored seed as it
  // was.
  EXPECT_FALSE(VelPlayerPreferences::SetPlayerSeed(""));
  EXPECT_FALSE(VelPlayerPreferences::SetPlayerSeed(std::string(65, 'x')));
  EXPECT_EQ(VelPlayerPreferences::PlayerSeed(), "my own seed");
}

}  // namespace
}  // namespace table_test
