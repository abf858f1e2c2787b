/*
 * Keeps two looks up to date by working them out afresh each frame. ButtonLook sets its node's
 * opacity and strike bar from the button's state and the scene's callbacks; BubbleFit sets its
 * node's height from the lines in a text.
 */
#include "widgets/kit_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/image_view.h"

namespace VelScene {

const engine::Button* ButtonLook::NodeButton() const {
  if (const engine::Button* button = button_.Get()) return button;
  button_ = GetNode().GetComponent<engine::Button>();
  return button_.Get();
}

bool ButtonLook::LooksPressable() const {
  const auto* button = NodeButton();
  // A node without a button counts as pressable unless Accepts refuses.
  return (!button || button->Interactable()) && (!Accepts || Accepts(GetNode()));
}

bool ButtonLook::LooksUnavailable() const {
  // When set, this answer replaces the button's own state.
  if (Unavailable) return Unavailable(GetNode());
  const auto* button = NodeButton();
  return button && !button->Interactable();
}

void ButtonLook::OnFrame(float /*dt*/) {
  GetNode().SetAlpha(LooksPressable() ? 1.0f : DimmedAlpha);
  ShowStrike(LooksUnavailable());
}

// A dark bar with a light rim, corner to corner across the middle of the control.
void ButtonLook::ShowStrike(bool shown) {
  // The bar is built the first time it is needed, then switched on and off.
  if (!strike_ && !shown) return;
  if (!strike_) {
    const engine::Vec2 size = GetNode().Layout().size;
    engine::Node& bar = GetNode().CreateChild("Unavailable");
    // Four fifths of the diagonal: a 60 by 80 control gets a bar of 80.
    bar.Layout().size = {std::hypot(size.x, size.y) * 0.8f, 6};
    bar.Layout().rotation = -std::atan2(size.y, size.x) * 180.0f / std::numbers::pi_v<float>;
    auto& rim = bar.AddComponent<engine::ImageView>(std::string(), engine::Color{1, 1, 1, 0.85f});
    rim.SetCornerRadius(3);
    engine::Node& core = bar.CreateChild("Core");
    core.Layout().size = {bar.Layout().size.x - 2, 3};
    core.AddComponent<engine::ImageView>(std::string(), engine::Color{0.05f, 0.05f, 0.07f, 1});
    strike_ = &bar;
  }
  if (strike_->ActiveFlag() != shown) strike_->SetActive(shown);
}

void BubbleFit::OnFrame(float /*dt*/) {
  if (!Text) return;
  const auto lines = std::count(Text->Text().begin(), Text->Text().end(), '\n');
  // Two newlines give 36 + 2 * 16 = 68 by default.
  const float height = OneLineHeight + ExtraLineHeight * static_cast<float>(lines);
  GetNode().Layout().size.y = height;
  Text->GetNode().Layout().size.y = height;
}

}  // namespace VelScene
