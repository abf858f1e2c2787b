// The fixed strategy the autoplay plays by: pairs split and totals doubled much as the usual
// basic strategy has it, hard hands drawn to 17, soft hands to 18 (19 against a nine or more),
// and insurance only on a hard twenty.
#pragma once

#include "model/card.h"
#include "model/hand.h"

namespace table {

enum class AutoplayMove { Hit, Stand, Double, Split };

// The move for the hand against the dealer's face-up card. canDouble and canSplit say whether
// the table offers those now.
AutoplayMove ChooseMove(const VelModel::VelHand& hand, const VelModel::VelCard& dealerUp,
                        bool canDouble, bool canSplit);
bool TakesInsurance(const VelModel::VelHand& hand);

}  // namespace table
