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
// The cards alone, in that order.
std::vector<VelCard> RecordedDealOrder(const VelHandHistoryRecord& record);
// A whole shoe of the record's decks that deals the recorded hand again: its cards first, the
// rest of the shoe after them. Empty when the record's cards do not fit in such a shoe.
std::vector<VelCard> ShoeToDealAgain(const VelHandHistoryRecord& record);

}  // namespace VelModel
