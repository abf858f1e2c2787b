// A label drawn twice, a shadow under the diffuse text, both showing the same string.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_view.h"

namespace VelScene {

class VelText : public engine::Component {
 public:
  // The two labels, set by the scene; either may be missing.
  engine::Ref<engine::TextView> DiffuseText;
  engine::Ref<engine::TextView> ShadowText;

  // The diffuse label's text, "" without it.
  std::string text() const;
  // Sets every label there is.
  void SetText(std::string_view value);
};

}  // namespace VelScene
