// How a frame reaches the screen: where each element is drawn, and the backend's renderer that
// takes the frame's draw list.
#pragma once

#include <optional>

#include "engine/core/draw_list.h"
#include "engine/core/math.h"
#include "engine/io/image.h"

namespace engine {

// Where an element is drawn: its local-to-design transform, size, group alpha and clip.
struct DrawContext {
  Affine toScreen;
  Vec2 size;
  float alpha = 1.0f;
  std::optional<ClipRect> clip;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const DrawList& items) = 0;
  // The last frame rendered, as RGB.
  virtual std::optional<Image> Capture() = 0;
};

// Draws a list in software into an RGB picture of the given size (text as simple glyph boxes).
Image RenderInSoftware(const DrawList& items, Vec2 designSize, int width, int height);

}  // namespace engine
