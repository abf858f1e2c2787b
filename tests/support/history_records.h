// Test support: hand history records as the table writes them, for hands dealt from a
// committed shoe.
#pragma once

#include <string>

#include "model/fairness/committed_shoe.h"
#include "model/hand_history_check.h"
#include "model/hand_history_record.h"

namespace support {

inline VelModel::VelSeed SecretOf(std::uint8_t fill) {
  VelModel::VelSeed secret{};
  for (std::size_t i = 0; i < secret.size(); ++i)
    secret[i] = static_cast<std::uint8_t>(fill + i * 7);
  return secret;
}

// The record of the first hand, numbered from `from` on, whose committed shoe the commands play
// to the end, at a London table with a bet of 100.
inline VelModel::VelHandHistoryRecord CommittedRecord(const std::string& commands, int decks,
                                                      std::uint64_t from = 1) {
  using namespace VelModel;
  for (std::uint64_t number = from;; ++number) {
    const VelHandSeeds seeds{SecretOf(3), "my lucky seed | \u00e9t\u00e9", number};
    const VelPlayOut play = PlayOutHand(100, commands, CommittedShoe(seeds, decks));
    if (!play.Ok()) continue;
    VelHandHistoryRecord r;
    r.time = 1798761600;
    r.city = VelCity::London;
    r.minimumBet = 100;
    r.maximumBet = 20000;
    r.decks = decks;
    r.handNumber = number;
    r.commitment = ToHex(Commitment(seeds.secret));
    r.secretSeed = ToHex(seeds.secret);
    r.playerSeed = seeds.playerSeed;
    r.stake = 100;
    r.commands = commands;
    r.hands = play.hands;
    r.dealer = play.dealer;
    r.insurance = play.insurance;
    r.insuranceNet = play.insuranceNet;
    r.net = play.net;
    r.verdict = VerdictOf(r);
    return r;
  }
}

}  // namespace support
