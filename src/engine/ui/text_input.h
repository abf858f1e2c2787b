// A text input: a tap focuses it; typed text goes in up to a length limit, Backspace removes the
// last character, Enter ends the edit. Where the platform has a text field of its own (a phone's
// browser, whose keyboard opens only for one), that field edits the focused input's text.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/touch_size.h"

namespace engine {

// The keyboard a phone shows for the input.
enum class TextKeyboard { Text, Digits };

class TextInput : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetPlaceholder(std::string p) { placeholder_ = std::move(p); }
  void SetMaxLength(std::size_t n) { maxLength_ = n; }
  void SetFontSize(float s) { fontSize_ = s; }
  void SetColor(Color c) { color_ = c; }
  void SetKeyboard(TextKeyboard k) { keyboard_ = k; }
  TextKeyboard Keyboard() const { return keyboard_; }
  bool Focused() const { return focused_; }
  void Focus();
  void EndEdit();
  // Types as a keyboard would (tests and the on-screen keyboard).
  void Type(const std::string& utf8);
  // The whole text as the platform's own field holds it (typed, pasted or composed there):
  // control characters dropped, cut to the length limit; onValueChanged when it changed.
  void ReplaceText(const std::string& utf8);
  std::size_t MaxLength() const { return maxLength_; }
  float FontSize() const { return fontSize_; }
  Color TextColor() const { return color_; }
  // While the platform's field shows the text over this input, the input draws none.
  void SetShownByPlatform(bool shown) { shownByPlatform_ = shown; }

  // The input being edited (the last one focused, while it keeps the focus), or nullptr.
  static TextInput* Editing();

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool WantsTouches() const override { return true; }
  ClipRect TouchArea(Vec2 size) const override { return GrownToAtLeast(size, kMinimumTouchSize); }
  void OnTouch(const TouchEvent& touch) override;
  void Draw(DrawList& out, const DrawContext& ctx) const override;

 protected:
  void OnFrame(float dt) override;
  void OnDisabled() override;

 private:
  std::string text_;
  std::string placeholder_;
  std::size_t maxLength_ = 64;
  float fontSize_ = 24.0f;
  Color color_{0.1f, 0.1f, 0.1f, 1.0f};
  bool focused_ = false;
  bool shownByPlatform_ = false;
  TextKeyboard keyboard_ = TextKeyboard::Text;
};

}  // namespace engine
