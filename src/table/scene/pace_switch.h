// The table's pace switch, beside RULES: each tap moves the player's pace on (NORMAL, FAST,
// INSTANT, NORMAL ...) and says the one chosen. The hand being played keeps its pace; the next
// deal takes the new one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"
#include "model/player_preferences.h"

namespace VelScene {

class PaceSwitch : public engine::Component {
 public:
  engine::Ref<engine::TextView> Caption;

  void Cycle();
  // "PACE NORMAL", "PACE FAST", "PACE INSTANT".
  static std::string CaptionFor(VelModel::VelTablePace pace);

 protected:
  void OnStart() override;
};

void BuildPaceSwitch(engine::Node& root, engine::Vec2 centre);

}  // namespace VelScene
