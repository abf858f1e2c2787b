// The pace switch, beside the table's RULES and in the menu's settings: each tap moves the
// player's pace on (NORMAL, FAST, INSTANT, NORMAL ...) and says the one chosen. A hand being
// played keeps its pace; the next deal takes the new one.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"
#include "model/player_preferences.h"

namespace VelScene {

class PaceSwitch : public engine::Component {
 public:
  engine::Ref<engine::TextView> Caption;
  bool Named =
      true;  // "PACE" over "FAST" rather than "FAST", where nothing beside it says what it is

  void Cycle();
  std::string CaptionFor(VelModel::VelTablePace pace) const;

 protected:
  void OnStart() override;
};

struct PaceSwitchLook {
  engine::Vec2 size;
  engine::Color color;
  float fontSize = 17;
  bool named = true;
};
PaceSwitch& MakePaceSwitch(engine::Node& parent, engine::Vec2 centre, const PaceSwitchLook& look);

}  // namespace VelScene
