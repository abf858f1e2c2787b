#include "platform/sdl/fill_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Keeps the part of a convex polygon where Dot(normal, p - origin) >= 0.
Polygon ClipHalfPlane(const Polygon& in, Vec2 origin, Vec2 normal) {
  Polygon out;
  if (in.empty()) return out;
  out.reserve(in.size() + 2);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Vec2 a = in[i];
    const Vec2 b = in[(i + 1) % in.size()];
    const float da = Dot(normal, a - origin);
    const float db = Dot(normal, b - origin);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
  }
  if (out.size() < 3) out.clear();
  return out;
}

Polygon Outline(Vec2 size, float radius, float pixelsPerUnit) {
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  if (radius * pixelsPerUnit < 0.5f) return {{0, 0}, {size.x, 0}, size, {0, size.y}};
  // Enough steps that a segment stays around two pixels long, whatever the radius.
  const int steps = std::clamp(static_cast<int>(std::ceil(radius * pixelsPerUnit * 0.8f)), 2, 32);
  const Vec2 centres[4] = {{radius, radius},
                           {size.x - radius, radius},
                           {size.x - radius, size.y - radius},
                           {radius, size.y - radius}};
  Polygon out;
  out.reserve(4 * (steps + 1));
  for (int corner = 0; corner < 4; ++corner) {
    // Top-left corner sweeps from pointing left to pointing up, and so on around the rectangle.
    const float start = kPi + corner * kPi * 0.5f;
    for (int i = 0; i <= steps; ++i) {
      const float angle = start + (kPi * 0.5f) * i / steps;
      out.push_back(centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  }
  return out;
}

// Direction of a radial fill's edge after `angle` radians: 0 points up, growing clockwise.
Vec2 RadialDirection(float angle) {
  return {std::sin(angle), -std::cos(angle)};
}

}  // namespace

std::vector<Polygon> FillShape(Vec2 size, float cornerRadius, float fill, FillMethod method,
                               float pixelsPerUnit) {
  if (size.x <= 0 || size.y <= 0 || !(fill > 0)) return {};
  Polygon outline = Outline(size, cornerRadius, pixelsPerUnit);
  if (fill >= 1.0f) return {std::move(outline)};

  std::vector<Polygon> pieces;
  switch (method) {
    case FillMethod::Horizontal:
      pieces.push_back(ClipHalfPlane(outline, {fill * size.x, 0}, {-1, 0}));
      break;
    case FillMethod::Vertical:
      pieces.push_back(ClipHalfPlane(outline, {0, (1 - fill) * size.y}, {0, 1}));
      break;
    case FillMethod::Radial: {
      // Wedges of at most a quarter turn are convex, so each is two half-planes.
      const Vec2 centre = size * 0.5f;
      const float end = fill * 2 * kPi;
      for (float from = 0; from < end; from += kPi * 0.5f) {
        const float to = std::min(end, from + kPi * 0.5f);
        const Vec2 a = RadialDirection(from);
        const Vec2 b = RadialDirection(to);
        Polygon piece = ClipHalfPlane(outline, centre, {-a.y, a.x});
        pieces.push_back(ClipHalfPlane(piece, centre, {b.y, -b.x}));
      }
      break;
    }
  }
  std::erase_if(pieces, [](const Polygon& p) { return p.empty(); });
  return pieces;
}

}  // namespace engine::sdl
