// The menu's panels: sign-in, profile editor, settings, store, rating, update, quit, level-up
// reward, no video, private match; each a modal layer shown and hidden by the menu.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/ui/animator.h"

namespace VelController {
class VelMainMenuController;
}

namespace menu {

void BuildMenuPanels(engine::Node& root, VelController::VelMainMenuController& menu);
// The private-match panel's slide in and out, on the menu's animator.
void AddPrivateMatchStates(engine::Animator& animator);

// Shows or hides a panel layer of the menu scene by name.
void OpenPanel(VelController::VelMainMenuController& menu, const std::string& name);
void ClosePanel(VelController::VelMainMenuController& menu, const std::string& name);
// The profile editor, opened after the menu has prepared it.
void OpenProfile(VelController::VelMainMenuController& menu);

}  // namespace menu
