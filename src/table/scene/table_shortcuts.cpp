#include "table/scene/table_shortcuts.h"

#include "engine/core/input.h"

namespace VelScene {

void TableShortcuts::OnFrame(float /*dt*/) {
  for (const Binding& binding : Bindings) {
    const bool down = binding.key == 0 ? engine::Input::EscapePressed()
                                       : engine::Input::CharacterDown(binding.key);
    if (down && binding.button) binding.button->Click();
  }
}

}  // namespace VelScene
