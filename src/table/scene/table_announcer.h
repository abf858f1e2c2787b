// What the table says aloud to a screen reader: the cards and the choices when the player's turn
// comes ("Dealer shows 9. You have 16. Hit, stand or double."), the insurance question, and each
// result with what it brought ("Dealer has 19. You lose 55."). The sentences go to the engine's
// announcer, which the browser reads into its live region.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "table/hand/game_state.h"

namespace VelController {
class VelGameController;
}

namespace VelScene {

class TableAnnouncer : public engine::Component {
 public:
  engine::Ref<VelController::VelGameController> Game;

  // The sentence for the player's turn as the table stands now; "" while nothing is asked.
  static std::string TurnSentence(const VelController::VelGameController& game);
  // The sentence for a result shown, net being what the hand brought the player all told.
  static std::string ResultSentence(const VelController::VelGameController& game,
                                    VelModel::VelGameState result, long long net);

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;

 private:
  void Said(const std::string& sentence);

  VelModel::VelGameState last = VelModel::VelGameState::WaitForReward;
  long long chipsBeforeHand = 0;  // the wallet and the stake when the hand was dealt
  static constexpr float kHoldSeconds = 0.3f;
  std::string pending;  // what the table asks now, said once it has held kHoldSeconds
  float held = 0.0f;
  std::string lastSaid;
};

void BuildTableAnnouncer(engine::Node& root, VelController::VelGameController& game);

}  // namespace VelScene
