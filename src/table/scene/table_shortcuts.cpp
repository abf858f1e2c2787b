/*
 * Polls the bound keys each frame and clicks the button of each one found down.
 */
#include "table/scene/table_shortcuts.h"

#include "engine/core/input.h"
#include "engine/core/node.h"

namespace VelScene {

void TableShortcuts::OnFrame(float /*dt*/) {
  // Read once before the loop, so a click that opens the question holds keys back only from the
  // next frame.
  const bool asking = Question && Question->ActiveWithParents();
  for (const Binding& binding : Bindings) {
    if (asking && binding.key != 0) continue;
    const bool down = binding.key == 0 ? engine::Input::EscapePressed()
                                       : engine::Input::CharacterDown(binding.key);
    if (down && binding.button) binding.button->Click();
  }
}

}  // namespace VelScene
