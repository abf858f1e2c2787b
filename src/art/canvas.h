// A small anti-aliased painter for the game's artwork: filled paths, round strokes, distance
// shapes and gradients on a float canvas that becomes an engine::Image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/image.h"

namespace art {

using engine::Affine;
using engine::Vec2;

// A straight (not premultiplied) colour, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
  }
  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Multiplies the colour (not the alpha): below 1 darkens, above 1 lightens.
  constexpr Rgba Scaled(float f) const {
    return {std::min(1.0f, r * f), std::min(1.0f, g * f), std::min(1.0f, b * f), a};
  }
};

constexpr Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Smooth(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Premultiplied float pixels; painting composites "over" what is already there.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Composites colour c at pixel (x, y) with the given coverage (0..1); out-of-range is ignored.
  void Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    const float a = c.a * std::min(coverage, 1.0f);
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  }
  // Replaces a pixel (backgrounds painted pixel by pixel).
  void Put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
  }
  // Straight colour of a pixel (transparent black outside).
  Rgba At(int x, int y) const;
  // Composites another canvas with its top-left corner at (x, y), scaled by an integer factor
  // (1 = as is, 2 = half size, ...) with box filtering.
  void Draw(const Canvas& other, int x, int y, int shrink = 1);
  void Draw(const engine::Image& image, int x, int y, int shrink = 1);

  engine::Image ToImage() const;

 private:
  int width_;
  int height_;
  std::vector<float> px_;
};

// Per-pixel colour for a fill; solid fills use Solid.
using Paint = std::function<Rgba(float x, float y)>;
inline Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}
// Linear gradient from colour a at point p0 to colour b at p1.
Paint Linear(Vec2 p0, Rgba a, Vec2 p1, Rgba b);
// Radial gradient: colour a at the centre to b at radius r and beyond.
Paint Radial(Vec2 centre, float r, Rgba a, Rgba b);

// Outlines made of straight segments (curves are flattened as they are added), in canvas pixels
// after the builder's transform.
class Path {
 public:
  Path() = default;
  explicit Path(const Affine& transform) : transform_(transform) {}

  Path& MoveTo(Vec2 p);
  Path& LineTo(Vec2 p);
  Path& QuadTo(Vec2 c, Vec2 p);
  Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  Path& Close();
  Path& Circle(Vec2 c, float r) { return Ellipse(c, r, r); }
  Path& Ellipse(Vec2 c, float rx, float ry);
  Path& Polygon(std::initializer_list<Vec2> points);
  // A five-pointed star, a point straight up from the centre.
  Path& Star(Vec2 c, float outer, float inner);
  // Part of a circle's outline from angle a0 to a1 (radians, clockwise on screen from +x),
  // continuing the current contour (or starting one).
  Path& Arc(Vec2 c, float r, float a0, float a1);

  const std::vector<std::vector<Vec2>>& Contours() const { return contours_; }
  // Curves are flattened into segments about this many pixels long.
  void SetTolerance(float pixels) { tolerance_ = pixels; }

 private:
  Vec2 Map(Vec2 p) const { return transform_.Apply(p); }
  Affine transform_;
  std::vector<std::vector<Vec2>> contours_;
  Vec2 last_;  // in source coordinates, for curves
  float tolerance_ = 1.5f;
};

enum class FillRule {
  Union,    // every contour is solid, overlaps merge (each contour's direction is ignored)
  EvenOdd,  // overlaps cut holes (rings, frames)
};

// Fills a path with 16 sub-scanlines per pixel and exact horizontal coverage.
void Fill(Canvas& canvas, const Path& path, const Paint& paint, FillRule rule = FillRule::Union);
inline void Fill(Canvas& canvas, const Path& path, Rgba colour, FillRule rule = FillRule::Union) {
  Fill(canvas, path, Solid(colour), rule);
}

// Round-capped, round-joined strokes along polylines (canvas pixels), drawn from the exact
// distance to the lines, so thin strokes stay crisp.
void Stroke(Canvas& canvas, const std::vector<std::vector<Vec2>>& lines, float width,
            const Paint& paint);
inline void Stroke(Canvas& canvas, const Path& path, float width, Rgba colour) {
  Stroke(canvas, path.Contours(), width, Solid(colour));
}

// Shapes drawn from their signed distance; `soft` widens the edge into a blur of that many
// pixels (shadows), 1 is a crisp anti-aliased edge.
float RoundRectDistance(Vec2 p, Vec2 min, Vec2 max, float radius);
void FillRoundRect(Canvas& canvas, Vec2 min, Vec2 max, float radius, const Paint& paint,
                   float soft = 1.0f);
// The band between the rounded rectangle's edge and `width` pixels inside it.
void StrokeRoundRect(Canvas& canvas, Vec2 min, Vec2 max, float radius, float width,
                     const Paint& paint);
void FillCircle(Canvas& canvas, Vec2 c, float r, const Paint& paint, float soft = 1.0f);
// Ring between radii r0 < r1; when a0 < a1 only the sector between those angles (radians,
// clockwise from +x) is drawn, with crisp straight ends.
void FillRing(Canvas& canvas, Vec2 c, float r0, float r1, const Paint& paint, float a0 = 0,
              float a1 = 0);
// Any shape by coverage function over a pixel rectangle: cover(x, y) gives 0..1 at pixel centres.
void FillCoverage(Canvas& canvas, int x0, int y0, int x1, int y1,
                  const std::function<float(float x, float y)>& cover, const Paint& paint);

}  // namespace art
