// Small components the kit's pieces carry to keep looking right: buttons dimmed while they cannot
// be pressed, and bubbles that grow with their lines.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text_view.h"

namespace VelScene {

// Dims its node while a press would do nothing: its button is not interactable, or the scene
// does not take that command now (Accepts, when set, answers that). While the control cannot be
// used for longer than a moment (its button switched off, or Unavailable, when set, says so: a
// chip the wallet cannot cover) a bar is also struck across it, so that the state does not rest
// on its dimming alone.
class ButtonLook : public engine::Component {
 public:
  float DimmedAlpha = 0.4f;
  std::function<bool(const engine::Node&)> Accepts;
  std::function<bool(const engine::Node&)> Unavailable;
  bool LooksPressable() const;
  bool LooksUnavailable() const;

 protected:
  void OnFrame(float dt) override;

 private:
  // The node's button, kept once found (the look asks it every frame).
  const engine::Button* NodeButton() const;
  void ShowStrike(bool shown);
  mutable engine::Ref<engine::Button> button_;
  engine::Ref<engine::Node> strike_;
};

// Keeps its node tall enough for the lines of a text inside it.
class BubbleFit : public engine::Component {
 public:
  engine::Ref<engine::TextView> Text;
  float OneLineHeight = 36.0f;
  float ExtraLineHeight = 16.0f;

 protected:
  void OnFrame(float dt) override;
};

}  // namespace VelScene
