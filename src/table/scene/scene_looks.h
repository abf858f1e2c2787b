// Small components that keep the table's interface looking right: buttons dimmed while they
// cannot be pressed, bubbles that grow with their lines, and labels that carry size tags.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/text_view.h"

namespace VelScene {

// Dims its node while a press would do nothing: its button is not interactable, or the table
// does not take that command now (Accepts, when set, answers that).
class ButtonLook : public engine::Component {
 public:
  float DimmedAlpha = 0.4f;
  std::function<bool(const engine::Node&)> Accepts;
  bool LooksPressable() const;

 protected:
  void OnFrame(float dt) override;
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

// A label for panels: its text may carry "<size=N>...</size>" tags, which are kept in the text
// and left out when it is drawn, and it is broken into lines that fit its width.
class TaggedTextView : public engine::TextView {
 public:
  using engine::TextView::TextView;
  void Draw(engine::DrawList& out, const engine::DrawContext& ctx) const override;
  static std::string WithoutTags(const std::string& text);
  // Breaks at spaces so that no line is longer than maxChars (a longer word keeps its line).
  static std::string Wrapped(const std::string& text, std::size_t maxChars);
};

}  // namespace VelScene
