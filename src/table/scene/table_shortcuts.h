// Keyboard shortcuts for the table's controls: each key clicks a control of the scene the way
// a tap would, so a control that is hidden or cannot be pressed ignores its key too.
//   D deal   B double bet   C clear bet   1-4 a tray chip
//   H hit    S stand        X double down P split
//   Y buy insurance         N no insurance
//   Escape   leave the table
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace VelScene {

class TableShortcuts : public engine::Component {
 public:
  struct Binding {
    char key;  // a lower-case letter or digit; 0 for Escape
    engine::Ref<engine::Button> button;
  };
  std::vector<Binding> Bindings;
  // While this question is up only Escape (which answers it) is taken: the controls it covers
  // take no keys, as they take no taps.
  engine::Ref<engine::Node> Question;

 protected:
  void OnFrame(float dt) override;
};

}  // namespace VelScene
