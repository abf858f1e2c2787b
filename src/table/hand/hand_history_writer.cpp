#include "table/hand/hand_history_writer.h"

#include <chrono>

#include "model/fairness/committed_shoe.h"
#include "model/hand_history_check.h"
#include "model/hand_playout.h"
#include "table/hand/hand_journal.h"

namespace VelController {

using VelModel::VelHandHistoryRecord;

VelHandHistoryRecord MakeHistoryRecord(const VelHandRecord& deal, const VelSettledHand& settled) {
  VelHandHistoryRecord r;
  r.time = std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count();
  r.city = deal.city;
  r.minimumBet = deal.minimumBet;
  r.maximumBet = deal.maximumBet;
  r.decks = deal.decks;
  r.stake = deal.stakeAtDeal;
  r.commands = deal.commands;
  if (deal.seeds) {
    r.handNumber = deal.seeds->handNumber;
    r.commitment = VelModel::ToHex(VelModel::Commitment(deal.seeds->secret));
    r.secretSeed = VelModel::ToHex(deal.seeds->secret);
    r.playerSeed = deal.seeds->playerSeed;
  }
  for (const VelModel::VelHand* hand : settled.hands)
    if (hand) r.hands.push_back({.cards = hand->Cards(), .stake = deal.stakeAtDeal});
  if (settled.dealer) r.dealer = settled.dealer->Cards();
  r.net = settled.paid - settled.staked;

  // The results and nets of each hand come from the rules on the cards the table dealt; the
  // check then holds them, and the whole net the table paid, against the deal itself.
  const VelModel::VelPlayOut play = VelModel::PlayRecordedHand(r);
  if (play.Ok() && play.hands.size() == r.hands.size()) {
    for (std::size_t i = 0; i < r.hands.size(); ++i) {
      r.hands[i].stake = play.hands[i].stake;
      r.hands[i].outcome = play.hands[i].outcome;
      r.hands[i].net = play.hands[i].net;
    }
    r.insurance = play.insurance;
    r.insuranceNet = play.insuranceNet;
  } else if (!r.hands.empty()) {
    r.hands.front().net = r.net;  // the chips are what the table paid, whatever the rules say
  }
  r.verdict = VelModel::VerdictOf(r);
  return r;
}

}  // namespace VelController
