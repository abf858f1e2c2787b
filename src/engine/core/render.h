// What a frame draws: a flat list of rectangles, pictures and texts in design coordinates, built
// from the scene tree and handed to the backend's renderer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/image.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class FillMethod { Horizontal, Vertical, Radial };
// What a text line wider than its box does: runs over, is drawn smaller until it fits, or is
// cut short with an ellipsis.
enum class TextFit { Overflow, Shrink, Ellipsis };

struct ClipRect {
  float x0, y0, x1, y1;  // design coordinates
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  ClipRect Intersect(const ClipRect& o) const;
  bool operator==(const ClipRect&) const = default;
};

struct DrawItem {
  enum class Kind { Solid, Picture, Text };
  Kind kind = Kind::Solid;
  Affine transform;  // local (0,0 = top-left of the element) to design coordinates
  Vec2 size;
  Color color;  // alpha already multiplied by the group alphas
  std::string picture;
  float fill = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  std::string text;
  float fontSize = 24.0f;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  TextFit fit = TextFit::Overflow;
  float cornerRadius = 0.0f;  // solid rectangles only
  std::optional<ClipRect> clip;

  bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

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
