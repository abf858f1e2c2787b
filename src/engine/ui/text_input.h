// A text input: a tap focuses it; typed text goes in up to a length limit, Backspace removes the
// last character, Enter ends the edit.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {

class TextInput : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetPlaceholder(std::string p) { placeholder_ = std::move(p); }
  void SetMaxLength(std::size_t n) { maxLength_ = n; }
  void SetFontSize(float s) { fontSize_ = s; }
  void SetColor(Color c) { color_ = c; }
  bool Focused() const { return focused_; }
  void Focus() { focused_ = true; }
  void EndEdit();
  // Types as a keyboard would (tests and the on-screen keyboard).
  void Type(const std::string& utf8);

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool WantsTouches() const override { return true; }
  void OnTouch(const TouchEvent& touch) override;
  void Draw(DrawList& out, const DrawContext& ctx) const override;

 protected:
  void OnFrame(float dt) override;
  void OnDisabled() override { focused_ = false; }

 private:
  std::string text_;
  std::string placeholder_;
  std::size_t maxLength_ = 64;
  float fontSize_ = 24.0f;
  Color color_{0.1f, 0.1f, 0.1f, 1.0f};
  bool focused_ = false;
};

}  // namespace engine
