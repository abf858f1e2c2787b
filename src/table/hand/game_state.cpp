/*
 * Maps each hand state and game mode to its member name through two independent switches that
 * share no state; the results are string literals, so they stay valid for the whole run and must
 * not be freed.
 */
#include "table/hand/game_state.h"

namespace VelModel {

const char* VelGameStateName(VelGameState state) {
  // With no default case, a compiler that checks enum switches can warn when a new state lacks a
  // name here.
  switch (state) {
    case VelGameState::WaitForPlayerBets: return "WaitForPlayerBets";
    case VelGameState::DealCards: return "DealCards";
    case VelGameState::CheckBlackjack: return "CheckBlackjack";
    case VelGameState::WaitForPlayerInput: return "WaitForPlayerInput";
    case VelGameState::WaitForDealerInput: return "WaitForDealerInput";
    case VelGameState::EvaluateCards: return "EvaluateCards";
    case VelGameState::PlayerHasBlackjack: return "PlayerHasBlackjack";
    case VelGameState::PlayerBust: return "PlayerBust";
    case VelGameState::PlayerWon: return "PlayerWon";
    case VelGameState::PlayerLost: return "PlayerLost";
    case VelGameState::DealerPush: return "DealerPush";
    case VelGameState::SplitResult: return "SplitResult";
    case VelGameState::GameOver: return "GameOver";
    case VelGameState::OfferInsurance: return "OfferInsurance";
    case VelGameState::WaitForReward: return "WaitForReward";
  }
  // The enum's std::int32_t base can hold a number without a state, such as 15; it matches no case
  // and gets empty text, not null.
  return "";
}

const char* VelGameModeName(VelGameMode mode) {
  switch (mode) {
    case VelGameMode::Offline: return "Offline";
    case VelGameMode::Multiplayer: return "Multiplayer";
    case VelGameMode::Private: return "Private";
    case VelGameMode::TwoPlayers: return "TwoPlayers";
    case VelGameMode::JoinPrivate: return "JoinPrivate";
  }
  // Modes run from 0 to 4, so a cast 5 ends up here.
  return "";
}

}  // namespace VelModel
