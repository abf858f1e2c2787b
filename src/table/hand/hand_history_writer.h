// A settled hand written into the hand history: the journal's record of its deal (table, shoe,
// commands, stake) with the cards the seats ended with and the chips it paid.
#pragma once

#include <vector>

#include "model/hand.h"
#include "model/hand_history_record.h"

namespace VelController {

struct VelHandRecord;

struct VelSettledHand {
  // The player's hands in the order they were played (after a split the split seat's first).
  std::vector<const VelModel::VelHand*> hands;
  const VelModel::VelHand* dealer = nullptr;
  long long staked = 0;  // every chip the hand took from the wallet, insurance included
  long long paid = 0;    // every chip it handed back
};

// The record of the hand; its results and nets by the rules, its net as the table paid it, and
// the verdict of checking the two against each other.
VelModel::VelHandHistoryRecord MakeHistoryRecord(const VelHandRecord& deal,
                                                 const VelSettledHand& settled);

}  // namespace VelController
