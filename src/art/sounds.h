// The table's sound effects, synthesised: card deal, chip click, win, lose, blackjack fanfare
// and button click. Each returns mono samples in [-1, 1], shorter than a second.
#pragma once

#include <vector>

namespace art {

std::vector<float> SynthDeal(int sampleRate);
std::vector<float> SynthChip(int sampleRate);
std::vector<float> SynthWin(int sampleRate);
std::vector<float> SynthLose(int sampleRate);
std::vector<float> SynthBlackjack(int sampleRate);
std::vector<float> SynthButton(int sampleRate);

}  // namespace art
