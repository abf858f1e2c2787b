/*
 * Keeps the one live theme registry and the player's choice in it. Instance() builds a registry
 * from the built-in themes when none is live, and OnWake puts it in the static pointer that later
 * calls return. SelectThemeAt moves the selection and saves it.
 */
#include "menu/theme.h"

#include "art/table_art.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "model/player_preferences.h"

namespace VelModel {

VelTheme* VelTheme::instance = nullptr;

VelTheme* VelTheme::Instance() {
  if (instance == nullptr) {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
      // Filled before it goes live, so the registry is complete the moment it registers.
      auto node = std::make_unique<engine::Node>("VelTheme");
      node->AddComponent<VelTheme>().Themes = BuiltInThemes();
      engine->AddRoot(std::move(node));
    }
  }
  return instance;
}

std::vector<VelThemeData> VelTheme::BuiltInThemes() {
  std::vector<VelThemeData> themes;
  for (std::size_t i = 0; i < art::FeltThemes().size(); ++i)
    themes.push_back({art::FeltThemes()[i].name, art::FeltPictureName(static_cast<int>(i))});
  return themes;
}

void VelTheme::SelectThemeAt(std::int32_t index) {
  if (Themes.empty()) return;
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < Themes.size();
  // The corrected index is stored, not the one asked for: with six themes, 9 stores 0.
  currentSelection = inList ? index : 0;
  VelPlayerPreferences::SetThemeIndex(currentSelection);
}

VelThemeData VelTheme::ThemeAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Themes.size()) return emptyTheme;
  return Themes[static_cast<std::size_t>(index)];
}

void VelTheme::OnWake() {
  if (instance != nullptr && instance != this) {
    GetNode().DestroyComponent(*this);
    return;
  }
  instance = this;
  GetNode().KeepAcrossScenes();
}

void VelTheme::OnStart() {
  emptyTheme = {"Default", {}};
}

void VelTheme::OnDestroyed() {
  // A duplicate that removed itself in OnWake also ends here; the check keeps it from clearing the
  // pointer to the live registry.
  if (instance == this) instance = nullptr;
}

}  // namespace VelModel
