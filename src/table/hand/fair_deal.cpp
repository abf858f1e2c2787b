#include "table/hand/fair_deal.h"

#include <algorithm>
#include <span>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "model/deck.h"
#include "model/hex.h"
#include "model/player_preferences.h"

namespace VelController {

using VelModel::VelCard;
using VelModel::VelHandSeeds;

namespace {

std::vector<VelCard>& Stack() {
  static std::vector<VelCard> stack;
  return stack;
}

}  // namespace

void VelFairDeal::NewHand() {
  engine::Random::SecretBytes(secret, VelModel::VelPlayerPreferences::HandNumber() + 1);
  commitment = VelModel::Commitment(secret);
  hand.reset();
  Show();
}

VelHandSeeds VelFairDeal::SeedsForDeal() const {
  return {.secret = secret,
          .playerSeed = VelModel::VelPlayerPreferences::PlayerSeed(),
          .handNumber = VelModel::VelPlayerPreferences::HandNumber() + 1};
}

void VelFairDeal::Shuffle(VelModel::VelDeck& deck, const VelHandSeeds& seeds) const {
  deck.Shuffle(seeds);
  std::vector<VelCard>& top = Stack();
  if (top.empty()) return;
  std::vector<VelCard> order = deck.Cards();
  for (std::size_t i = 0; i < top.size() && i < order.size(); ++i) {
    const auto it = std::find(order.begin() + static_cast<std::ptrdiff_t>(i), order.end(), top[i]);
    if (it == order.end()) {
      engine::Log::Error("The stacked cards are not in the shoe; dealing it as shuffled");
      top.clear();
      return;
    }
    std::iter_swap(order.begin() + static_cast<std::ptrdiff_t>(i), it);
  }
  deck.Restore(order);
  top.clear();
}

void VelFairDeal::Dealt(const VelHandSeeds& seeds) {
  // The deal normally uses the secret whose commitment is on the felt already; a hand of an
  // earlier run brings its own.
  if (seeds.secret != secret) {
    secret = seeds.secret;
    commitment = VelModel::Commitment(secret);
  }
  hand = seeds;
  Show();
}

void VelFairDeal::Reveal() {
  if (!hand) return;
  revealed = hand;
  Show();
}

std::string VelFairDeal::ShortHex(const VelModel::VelSeed& seed) {
  return VelModel::HexOf(std::span(seed).first<4>());
}

void VelFairDeal::StackNextDeal(std::vector<VelCard> top) {
  Stack() = std::move(top);
}

void VelFairDeal::ClearStack() {
  Stack().clear();
}

void VelFairDeal::Show() {
  const std::uint64_t number =
      hand ? hand->handNumber : VelModel::VelPlayerPreferences::HandNumber() + 1;
  // Once the hand is over its secret says it all, until the next hand's commitment; the line
  // would only peek out from under the result's banner.
  const bool over = hand && revealed && *hand == *revealed;
  if (CommitmentText) CommitmentText->GetNode().SetActive(!over);
  if (CommitmentText && !over)
    CommitmentText->SetText("HAND " + std::to_string(number) + "  \xC2\xB7  COMMITMENT " +
                            ShortHex(commitment) + "\xE2\x80\xA6");
  // The secret shows once its hand is over, until the next deal.
  const bool showRevealed = revealed && (!hand || over);
  if (RevealedText) {
    RevealedText->GetNode().SetActive(showRevealed);
    if (showRevealed)
      RevealedText->SetText("HAND " + std::to_string(revealed->handNumber) +
                            "  \xC2\xB7  SECRET SEED " + ShortHex(revealed->secret) +
                            "\xE2\x80\xA6  REVEALED");
  }
}

}  // namespace VelController
