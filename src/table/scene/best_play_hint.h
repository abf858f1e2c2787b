// The best-play hint at the table: while the player has a move to make, and only when the
// player has hints switched on, a plate over the buttons names the best move for this table's
// rules and what each allowed move is worth in chips. It never plays for the player.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"
#include "model/best_play.h"

namespace VelController {
class VelGameController;
}

namespace VelScene {

class BestPlayHint : public engine::Component {
 public:
  engine::Ref<VelController::VelGameController> Game;
  engine::Ref<engine::Node> Plate;
  engine::Ref<engine::TextView> Best, Values, Caption;

  // The hint control: switches the preference and says which way it is.
  void Toggle();
  static const char* CaptionFor(bool on) { return on ? "HINTS\nON" : "HINTS\nOFF"; }

  // The values shown now; empty while no hint shows.
  const std::optional<VelModel::BestPlayAnswer>& Shown() const { return shown; }

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  void Show(const VelModel::BestPlayPosition& position);

  std::unique_ptr<VelModel::BestPlay> engine;
  // The player's choice, read from the record when the table starts and when Toggle changes it
  // (the one place that does), not every frame.
  bool on = false;
  bool prepared = false;
  std::optional<VelModel::BestPlayPosition> position;  // the one the texts were made for
  std::optional<VelModel::BestPlayAnswer> shown;
};

// The hint control under the sound switch and the plate above the play buttons.
void BuildBestPlayHint(engine::Node& root, VelController::VelGameController& game);

// "Stand", "Hit", ... as the table's buttons say it.
const char* BestPlayWord(VelModel::BestPlayAction action);

}  // namespace VelScene
