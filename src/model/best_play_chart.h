// The best play summed up for a table: the expected return of a hand from the deal, and the
// chart of the best first move for every two-card start against every up card.
#pragma once

#include <string>

#include "model/best_play.h"

namespace VelModel {

// One letter a cell: H hit, S stand, D double, P split.
struct BestPlayChart {
  static constexpr int Ups = 10;  // columns: two to nine, ten, ace
  // Rows: hard 5 to 19 (no pair), soft 13 (ace-two) to 20 (ace-nine), pairs two-two to ten-ten and
  // ace-ace.
  char hard[15][Ups];
  char soft[8][Ups];
  char pairs[10][Ups];
  int insuranceWorthTaking = 0;  // two-card starts against an ace where insurance pays
  double returnPerHand = 0.0;    // expected chips per chip staked, from the deal
};

BestPlayChart MakeBestPlayChart(BestPlay& engine);

// The chart as operators and players know it, with a key and the return per hand.
std::string FormatBestPlayChart(const BestPlayChart& chart, int decks);

}  // namespace VelModel
