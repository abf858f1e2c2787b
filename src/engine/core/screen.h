// The screen: the design space the game lays out in, how it maps onto the window, and the part
// of it that controls keep to.
#pragma once

#include <optional>

#include "engine/core/app_info.h"
#include "engine/core/math.h"
#include "engine/core/render.h"
#include "engine/io/image.h"

namespace engine {

// Edges of the window that controls keep clear of (a notch, rounded corners, a home bar), in
// window pixels.
struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const Insets&) const = default;
};

struct ScreenMapping {
  // The portrait area every scene is laid out for; it is always shown whole, as large as the
  // safe area allows.
  static constexpr Vec2 kLayout{540.0f, 960.0f};

  Vec2 design{540.0f, 960.0f};  // the whole window in design pixels
  Vec2 window{540.0f, 960.0f};  // pixels of the window (or of the headless screen)
  Insets safe;                  // window pixels
  float pixelsPerPoint = 1.0f;  // window pixels per point of the platform (CSS pixels)

  // Follows a window: the design space becomes the layout area widened or heightened to the
  // window's shape, at the scale that fits the layout area into the safe part of the window.
  void Fit(Vec2 windowPixels, Insets safeInsets = {}, float pointsScale = 1.0f);

  // Uniform scale from design to window pixels; the design space is centred in the window
  // (it fills it once fitted; a window set without fitting shows the design letterboxed).
  float Scale() const;
  Vec2 Offset() const;
  Vec2 WindowToDesign(Vec2 p) const { return (p - Offset()) * (1.0f / Scale()); }
  Vec2 DesignToWindow(Vec2 p) const { return p * Scale() + Offset(); }

  // The part of the design space clear of the insets.
  ClipRect SafeArea() const;
  // The scenes' stage: the layout area's width, centred on the safe area, and the safe area's
  // whole height (at least the layout area's).
  ClipRect Stage() const;
  // The window's size in points (CSS pixels in a browser).
  Vec2 WindowPoints() const { return window * (1.0f / pixelsPerPoint); }
};

class Screen {
 public:
  static Vec2 DesignSize();
  static int Width();  // window pixels
  static int Height();
  static ScreenOrientation Orientation();
  // The last frame as an RGB picture (drawn in software when there is no window).
  static std::optional<Image> Capture();
};

}  // namespace engine
