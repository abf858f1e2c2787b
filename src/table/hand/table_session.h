// The table's session: the settings of the table that opens next or is open now (the lobby or the
// command line chooses them before "GamePlay" loads) and the state of its hand. The table scene
// owns it: RegisterGamePlayScene opens one for its engine and keeps it with the scene's builder,
// so it lasts across loads of the scene and goes with the engine. The table controller's static
// fields (`VelGameController::MinimumBet`, `GameState()`) read and write the current session.
#pragma once

#include <memory>

#include "model/city.h"
#include "table/hand/game_state.h"

namespace VelController {

struct VelTableSession {
  int deckCount = 1;
  int minimumBet = 5;
  int maximumBet = 10000;
  VelModel::VelCity city = VelModel::VelCity::LasVegas;
  VelModel::VelGameMode gameMode = VelModel::VelGameMode::Offline;
  VelModel::VelGameState gameState = VelModel::VelGameState::WaitForPlayerBets;
};

// The session of the engine that registered the table scene last, while that engine lives;
// before that (and after) a session of the process stands in.
VelTableSession& CurrentTableSession();
// A session for a table scene being registered, made current. It starts from the current one,
// since a table may be chosen before its scene is registered (the autoplay does so). The caller
// owns it; once the caller lets it go, the stand-in is current again.
std::shared_ptr<VelTableSession> OpenTableSession();

// A static field of the table controller kept in the current session: it reads and assigns as
// the value it holds.
template <class T, T VelTableSession::*Field>
class SessionField {
 public:
  SessionField() = default;
  SessionField(const SessionField&) = delete;
  operator T() const { return CurrentTableSession().*Field; }
  SessionField& operator=(T value) {
    CurrentTableSession().*Field = value;
    return *this;
  }
  SessionField& operator=(const SessionField& other) { return *this = static_cast<T>(other); }
};

}  // namespace VelController
