#include "widgets/kit_looks.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace VelScene {

bool ButtonLook::LooksPressable() const {
  const auto* button = GetNode().GetComponent<engine::Button>();
  return (!button || button->Interactable()) && (!Accepts || Accepts(GetNode()));
}

void ButtonLook::OnFrame(float /*dt*/) {
  GetNode().SetAlpha(LooksPressable() ? 1.0f : DimmedAlpha);
}

void BubbleFit::OnFrame(float /*dt*/) {
  if (!Text) return;
  const auto lines = std::count(Text->Text().begin(), Text->Text().end(), '\n');
  const float height = OneLineHeight + ExtraLineHeight * static_cast<float>(lines);
  GetNode().Layout().size.y = height;
  Text->GetNode().Layout().size.y = height;
}

}  // namespace VelScene
