#include "art/chips.h"

#include <numbers>

#include "art/glyphs.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kStripeWhite = Rgba::Hex(0xF4F1EA);
constexpr Rgba kInkWhite = Rgba::Hex(0xFFFFFF);
constexpr Rgba kInkDark = Rgba::Hex(0x1A1A1A);

struct Scheme {
  int value;
  ChipColours colours;
};

// Loosely after casino colour codes: cheap chips in primary colours, the high ones dark,
// metallic or ivory so a stack reads at a glance.
constexpr Scheme kSchemes[] = {
    {5, {Rgba::Hex(0xC62828), kStripeWhite, kInkWhite}},               // red
    {50, {Rgba::Hex(0x1F56C2), kStripeWhite, kInkWhite}},              // blue
    {200, {Rgba::Hex(0x2B8A3E), kStripeWhite, kInkWhite}},             // green
    {500, {Rgba::Hex(0x6B2D94), kStripeWhite, kInkWhite}},             // purple
    {1000, {Rgba::Hex(0xE7B416), Rgba::Hex(0x1C2F6B), kInkDark}},      // yellow, navy inserts
    {2000, {Rgba::Hex(0xE8720C), kStripeWhite, kInkWhite}},            // orange
    {10000, {Rgba::Hex(0x00897B), kStripeWhite, kInkWhite}},           // teal
    {50000, {Rgba::Hex(0x7A4A26), Rgba::Hex(0xF2D9A0), kInkWhite}},    // brown
    {100000, {Rgba::Hex(0x1E1E1E), Rgba::Hex(0xE9C45A), kInkWhite}},   // black
    {200000, {Rgba::Hex(0xD6417C), kStripeWhite, kInkWhite}},          // pink
    {500000, {Rgba::Hex(0x52A9E3), Rgba::Hex(0x0E3B66), kInkDark}},    // sky blue
    {1000000, {Rgba::Hex(0xEDE7D6), Rgba::Hex(0xB3202A), kInkDark}},   // ivory
    {2000000, {Rgba::Hex(0x5E6B78), Rgba::Hex(0xF2F2F2), kInkWhite}},  // slate
    {10000000, {Rgba::Hex(0x7A1028), Rgba::Hex(0xE9C45A), Rgba::Hex(0xF6DF8E)}},  // maroon, gold
};

}  // namespace

ChipColours ChipColoursFor(int value) {
  for (const Scheme& s : kSchemes)
    if (s.value == value) return s.colours;
  return {Rgba::Hex(0x8A8A8A), kStripeWhite, kInkWhite};
}

engine::Image PaintChip(int value, std::string_view label) {
  return PaintChipAt(value, label, kChipSize);
}

// Lengths below are of the 160-pixel chip, scaled by k for other sizes.
engine::Image PaintChipAt(int value, std::string_view label, int size) {
  const ChipColours col = ChipColoursFor(value);
  const float k = static_cast<float>(size) / kChipSize;
  Canvas c(size, size);
  const Vec2 centre{size / 2.0f, size / 2.0f - 2.0f * k};
  const float r = size / 2.0f - 6.0f * k;

  FillCircle(c, centre + Vec2{0, 3.5f * k}, r, Solid(Rgba::Hex(0x000000, 0.45f)), 5.0f * k);
  // Body, a little darker towards the rim as a turned edge would be.
  FillCircle(c, centre, r, Radial(centre, r, col.body.Scaled(1.06f), col.body.Scaled(0.8f)));
  // Edge inserts: six rectangular blocks around the rim, each with a thin split in its middle.
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3 + kPi / 6;
    const float half = 0.21f;
    FillRing(c, centre, r * 0.74f, r - 0.6f * k, Solid(col.stripe), a - half, a + half);
    FillRing(c, centre, r * 0.74f, r - 0.6f * k, Solid(col.body.Scaled(0.9f)), a - 0.025f,
             a + 0.025f);
  }
  // Rim edge and the line between rim and inlay.
  FillRing(c, centre, r - 1.6f * k, r, Solid(col.body.Scaled(0.6f)));
  FillRing(c, centre, r * 0.70f, r * 0.74f, Solid(col.body.Scaled(0.7f)));
  // Inlay: slightly lighter, ringed by a dashed line.
  const float inlay = r * 0.70f;
  FillCircle(c, centre, inlay,
             Linear(centre - Vec2{0, inlay}, col.body.Scaled(1.15f), centre + Vec2{0, inlay},
                    col.body.Scaled(0.92f)));
  for (int i = 0; i < 24; ++i) {
    const float a = i * kPi / 12;
    FillRing(c, centre, inlay - 7.0f * k, inlay - 4.4f * k, Solid(col.stripe.WithAlpha(0.9f)), a,
             a + 0.17f);
  }

  TextStyle style;
  style.capHeight = 34 * k;
  style.weight = 0.18f;
  style.tracking = 0.06f;
  const float room = (inlay - 12.0f * k) * 2 * 0.9f;
  const float width = TextWidth(label, style);
  if (width > room) {
    // Long labels shrink a little in height and mostly in width, so they stay bold.
    const float fit = room / width;
    style.capHeight *= std::max(0.72f, fit);
    style.condense = std::min(1.0f, fit / std::max(0.72f, fit));
  }
  const float shadow = col.ink.r + col.ink.g + col.ink.b > 1.5f ? 0.45f : 0.0f;
  if (shadow > 0)
    DrawText(c, label, centre + Vec2{1.2f * k, 1.8f * k}, style,
             Solid(Rgba::Hex(0x000000, shadow)));
  DrawText(c, label, centre, style, Solid(col.ink));

  // Gloss: a soft light from the upper left over the whole chip.
  FillCircle(c, centre, r,
             Radial(centre + Vec2{-r * 0.45f, -r * 0.55f}, r * 1.3f, Rgba::Hex(0xFFFFFF, 0.22f),
                    Rgba::Hex(0xFFFFFF, 0.0f)));
  return c.ToImage();
}

}  // namespace art
