// A text element: one or more lines ('\n') drawn in the element's rectangle.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class TextView : public Component {
 public:
  TextView() = default;
  // Alignment, weight and fit are not arguments: they start centred, not bold and overflowing
  // until their setters change them.
  explicit TextView(std::string text, float fontSize = 24.0f, Color color = {})
      : text_(std::move(text)), fontSize_(fontSize), color_(color) {}

  const std::string& Text() const { return text_; }
  // Draw reads the field each time, so no other call is needed; an empty string makes the element
  // draw nothing.
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  Color GetColor() const { return color_; }
  // The alpha given here is multiplied by the context's in Draw, so zero hides the text.
  void SetColor(Color c) { color_ = c; }
  void SetAlign(TextAlign a) { align_ = a; }
  void SetBold(bool b) { bold_ = b; }
  void SetFit(TextFit f) { fit_ = f; }
  TextFit Fit() const { return fit_; }

  void Draw(DrawList& out, const DrawContext& ctx) const override;

 private:
  std::string text_;
  float fontSize_ = 24.0f;
  Color color_;
  TextAlign align_ = TextAlign::Center;
  bool bold_ = false;
  TextFit fit_ = TextFit::Overflow;
};

}  // namespace engine
