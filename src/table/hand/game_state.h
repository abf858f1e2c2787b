// The states a hand at the table goes through, and the game modes the menu can start a table in.
#pragma once

#include <cstdint>

namespace VelModel {

enum class VelGameState : std::int32_t {
  WaitForPlayerBets = 0,
  DealCards = 1,
  CheckBlackjack = 2,
  WaitForPlayerInput = 3,
  WaitForDealerInput = 4,
  EvaluateCards = 5,
  PlayerHasBlackjack = 6,
  PlayerBust = 7,
  PlayerWon = 8,
  PlayerLost = 9,
  DealerPush = 10,
  SplitResult = 11,
  GameOver = 12,
  OfferInsurance = 13,
  WaitForReward = 14,
};

// The member name ("WaitForPlayerBets", ...); "" for a value outside the enumeration.
const char* VelGameStateName(VelGameState state);

enum class VelGameMode : std::int32_t {
  Offline = 0,
  Multiplayer = 1,
  Private = 2,
  TwoPlayers = 3,
  JoinPrivate = 4,
};

// The member name ("Offline", ...); "" for a value outside the enumeration.
const char* VelGameModeName(VelGameMode mode);

}  // namespace VelModel
