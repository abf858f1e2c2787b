#include "widgets/kit_looks.h"

#include <algorithm>

#include "engine/core/node.h"

namespace VelScene {

const engine::Button* ButtonLook::NodeButton() const {
  if (const engine::Button* button = button_.Get()) return button;
  button_ = GetNode().GetComponent<engine::Button>();
  return button_.Get();
}

bool ButtonLook::LooksPressable() const {
  const auto* button = NodeButton();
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
