// Whether a recorded hand is what the table must have dealt and paid: the commitment is the
// SHA-256 of the secret seed, the shoe is the one the seeds give, the cards are those dealt from
// it under the recorded commands, and the results and nets are the rules' own.
#pragma once

#include <string>
#include <vector>

#include "model/card.h"
#include "model/hand_history_record.h"
#include "model/hand_playout.h"

namespace VelModel {

struct VelHandCheck {
  std::string problem;  // empty: the hand holds
  bool Ok() const { return problem.empty(); }
};

VelHandCheck CheckHandRecord(const VelHandHistoryRecord& record);
// The verdict to store with a record just made.
VelHandVerdict VerdictOf(const VelHandHistoryRecord& record);

// Each card of the record with the seat it went to, in the order they left the shoe, as the
// record's hands and commands imply; empty when they do not make a hand.
struct VelDealtCard {
  VelCardTarget target;
  VelCard card;
};
std::vector<VelDealtCard> RecordedDeal(const VelHandHistoryRecord& record);
// The rules played on the record's own cards and commands; an error when they do not make the
// hand (a card left over included).
VelPlayOut PlayRecordedHand(const VelHandHistoryRecord& record);

}  // namespace VelModel
