// The theme registry: the felt themes in index order and the one the tables are played on now,
// remembered in the player's preferences.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "menu/theme_data.h"

namespace VelModel {

// A scene component that lives for the whole run: the first one to wake becomes Instance() and
// is kept across scene changes (so it belongs on a root node of its own); any later one, from
// a later load of the same scene, removes itself.
class VelTheme final : public engine::Component {
 public:
  // The registry. When there is none and an engine is running, one is created on a root node
  // of its own with the built-in themes; nullptr without an engine.
  static VelTheme* Instance();
  // One theme per felt picture of the artwork, in VelThemeIndex order.
  static std::vector<VelThemeData> BuiltInThemes();

  // What ThemeAt and Current answer when no theme applies: "Default", without a felt.
  VelThemeData emptyTheme{"Default", {}};
  // Position in the list is the theme index.
  std::vector<VelThemeData> Themes;

  std::int32_t CurrentSelection() const { return currentSelection; }
  // Nothing with no themes. Otherwise an index outside the list selects theme 0; the choice is
  // stored as the preference ThemeIndex.
  void SelectThemeAt(std::int32_t index);
  // The theme at the index, or emptyTheme outside the list.
  VelThemeData ThemeAt(std::int32_t index) const;
  VelThemeData Current() const { return ThemeAt(currentSelection); }

 protected:
  void OnWake() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::int32_t currentSelection = 0;
  static VelTheme* instance;
};

}  // namespace VelModel
