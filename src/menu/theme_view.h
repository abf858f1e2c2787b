// A theme preview button of the settings panel: the felt's icon and a mark shown while its theme
// is the current one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace VelModel {

class VelThemeView : public engine::Component {
 public:
  // --- set by the scene ---
  std::string IconSprite;  // picture path of the preview
  engine::Ref<engine::Node> SelectionView;
  std::int32_t Index = 0;  // the theme it stands for

  const std::string& Icon() const { return IconSprite; }
  bool IsSelected() const { return SelectionView && SelectionView->ActiveFlag(); }
  void SetIsSelected(bool selected) {
    if (SelectionView) SelectionView->SetActive(selected);
  }
  // Shows the mark exactly when this preview's theme is the registry's current one.
  void Refresh();
};

}  // namespace VelModel
