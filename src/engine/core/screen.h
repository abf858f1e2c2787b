// The screen: the fixed design space the game lays out in, and how it maps onto the window.
#pragma once

#include <optional>

#include "engine/core/app_info.h"
#include "engine/core/math.h"
#include "engine/io/image.h"

namespace engine {

struct ScreenMapping {
  Vec2 design{540.0f, 960.0f};  // portrait, phone proportions
  Vec2 window{540.0f, 960.0f};  // pixels of the window (or of the headless screen)

  // Uniform scale that fits the design space into the window, centred.
  float Scale() const;
  Vec2 Offset() const;
  Vec2 WindowToDesign(Vec2 p) const { return (p - Offset()) * (1.0f / Scale()); }
  Vec2 DesignToWindow(Vec2 p) const { return p * Scale() + Offset(); }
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
