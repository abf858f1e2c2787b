// An image element: a picture by resource path (or a plain colour when it has none), tinted,
// with a fill amount for bars and timers.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/picture_names.h"

namespace engine {

class ImageView : public Component {
 public:
  ImageView() = default;
  explicit ImageView(std::string picture, Color color = {})
      : picture_(std::move(picture)), pictureId_(InternPicture(picture_)), color_(color) {}

  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string path) {
    picture_ = std::move(path);
    pictureId_ = InternPicture(picture_);
  }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  float FillAmount() const { return fill_; }
  void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  // A touch-blocking image stops touches from reaching what lies under it (panels, popups).
  void SetBlocksTouches(bool on) { blocksTouches_ = on; }

  bool WantsTouches() const override { return blocksTouches_; }
  void Draw(DrawList& out, const DrawContext& ctx) const override;

 private:
  std::string picture_;
  PictureId pictureId_ = kNoPicture;
  Color color_;
  float fill_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float cornerRadius_ = 0.0f;
  bool blocksTouches_ = false;
};

}  // namespace engine
