// Small 2D value types shared by the whole engine: points, colours and affine transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Multiplies x by x and y by y; this is not a dot product.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  // Compares exactly, with no tolerance for rounding.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

// t is not clamped: 0 gives a, 1 gives about b, and values outside that range run past the ends.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
  // Maps 0..255 onto 0..1, so 51 becomes 0.2; alpha is opaque when left out.
  static constexpr Color Rgb(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                             std::uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
};

// Row-major 2x3 affine transform: [a b tx; c d ty].
struct Affine {
  // The defaults form the identity, so a default-made transform leaves points where they are.
  float a = 1, b = 0, tx = 0;
  float c = 0, d = 1, ty = 0;

  constexpr bool operator==(const Affine&) const = default;

  static Affine Translate(Vec2 t) { return {1, 0, t.x, 0, 1, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, 0, s.y, 0}; }
  // Degrees, clockwise on screen (y points down).
  static Affine Rotate(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees the point (1, 0) goes to about (0, 1): from right to down.
    return {cs, -sn, 0, sn, cs, 0};
  }
  // The right-hand transform applies first. Translate by 10 times Scale by 2 takes x = 3 to 16;
  // the other order gives 26.
  Affine operator*(const Affine& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
            c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Inverts the 2x2 part, then runs the negated translation through it. For x' = 2x + 10 this
  // gives x = 0.5x' - 5, so 16 goes back to 3. A transform that flattens the plane has no inverse
  // and yields the identity.
  Affine Inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
  }
};

}  // namespace engine
