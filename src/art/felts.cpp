/*
 * Paints the table's felt and interface pictures in code. The felt is computed pixel by pixel from
 * a radial vignette, noise from Hash and Blotches and gold lines from Line, with small diamonds
 * filled in afterwards. The other pictures are stacks of filled and stroked shapes. The painters
 * share no mutable state: each makes its own Canvas, works from back to front and returns it as an
 * image, so reordering the fills changes what covers what.
 */
#include "art/felts.h"

#include <numbers>

#include "art/cards.h"

namespace art {

namespace {

constexpr Rgba kGold = Rgba::Hex(0xD9B45A);

// Cheap repeatable noise in 0..1 from integer coordinates.
float Hash(int x, int y) {
  // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Soft blotches: noise on a coarse grid, smoothly interpolated between its points.
class Blotches {
 public:
  // Two extra columns and rows give the last partial cell its right and lower neighbours. Width
  // 540 with cell 23 makes 23 + 2 = 25 columns; x = 539.5 falls in cell 23, and At also reads
  // column 24, the last.
  Blotches(int width, int height, float cell)
      : cell_(cell),
        columns_(static_cast<int>(width / cell) + 2),
        grid_(static_cast<std::size_t>(columns_) * (static_cast<int>(height / cell) + 2)) {
    for (std::size_t i = 0; i < grid_.size(); ++i)
      grid_[i] = Hash(static_cast<int>(i) % columns_, static_cast<int>(i) / columns_ + 977);
  }
  // Blends the four grid points around the position, first along x, then along y. The position
  // must lie within 0..width and 0..height as given to the constructor, because it indexes the
  // grid directly.
  float At(float x, float y) const {
    const float gx = x / cell_, gy = y / cell_;
    const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
    const float fx = Smooth(0, 1, gx - ix), fy = Smooth(0, 1, gy - iy);
    const float* row = &grid_[static_cast<std::size_t>(iy) * columns_ + ix];
    const float top = row[0] + (row[1] - row[0]) * fx;
    const float bottom = row[columns_] + (row[columns_ + 1] - row[columns_]) * fx;
    return top + (bottom - top) * fy;
  }

 private:
  float cell_;
  // Must stay declared before grid_: members are initialised in declaration order, and grid_ takes
  // its size from this.
  int columns_;
  std::vector<float> grid_;
};

// Coverage of a pixel whose centre is `distance` from the line's middle, fading out over one
// pixel. Width 2.4 gives full strength up to 0.7 pixels away and nothing from 1.7.
float Line(float distance, float width) {
  return Clamp01(width / 2 + 0.5f - std::abs(distance));
}

}  // namespace

engine::Image PaintFelt(Rgba felt, int marginX, int marginY) {
  const int width = kFeltWidth + 2 * marginX, height = kFeltHeight + 2 * marginY;
  Canvas c(width, height);
  const Vec2 margin{static_cast<float>(marginX), static_cast<float>(marginY)};
  const Vec2 light{kFeltWidth / 2.0f, kFeltHeight * 0.45f};
  // The distance that counts as 1 in the vignette: the length of (270, 576), about 636 pixels. The
  // shade settles at 1.05 times that, 668 pixels from the light; with margins of 400 and 240 the
  // nearest picture edge is 670 away.
  const float reach = Vec2{kFeltWidth * 0.5f, kFeltHeight * 0.6f}.Length();
  // Dealer arc: the rim of the dealer's half circle at the top.
  const Vec2 dealerCentre{kFeltWidth / 2.0f, kFeltDealerArcY - 430.0f};
  const float dealerR = 430.0f;
  // Bet band: a wide arc between two gold lines across the table.
  const Vec2 bandCentre{kFeltWidth / 2.0f, kFeltBetBandY - 900.0f};
  // With the centre at y = -300 these radii put the band at y 600 to 644 in the middle of the
  // table. It rises towards the sides: at x = 0 the upper line is near y = 558.
  const float band0 = 900.0f, band1 = 944.0f;
  const Blotches blotches(width, height, 23.0f);
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      // Layout-area coordinates: the margins lie below 0 and past the layout area's size.
      const float x = px + 0.5f - margin.x, y = py + 0.5f - margin.y;
      const float d = Vec2{x - light.x, y - light.y}.Length() / reach;
      // Vignette, then felt grain: fine speckle over soft blotches.
      float shade = 1.14f - (1.14f - kFeltEdgeShade) * Smooth(0.15f, 1.05f, d);
      // Both noises take picture coordinates, which start at 0. Layout x and y are negative in the
      // margins and would index outside the blotch grid.
      shade *=
          (0.975f + 0.05f * blotches.At(px + 0.5f, py + 0.5f)) * (0.985f + 0.03f * Hash(px, py));
      // Kept apart from shade: the band and the dealer's area darken only the felt, so gold lines
      // there keep their brightness.
      float tone = shade;
      const float db = Vec2{x - bandCentre.x, y - bandCentre.y}.Length();
      if (db > band0 && db < band1) tone *= 0.88f;
      const float dd = Vec2{x - dealerCentre.x, y - dealerCentre.y}.Length();
      if (dd < dealerR) tone *= 0.95f;
      const float ds = Vec2{x - kFeltBetSpot.x, y - kFeltBetSpot.y}.Length();
      // The strongest line wins instead of adding up, so crossing marks do not grow brighter. The
      // thin, fainter lines run 7 pixels outside the dealer arc and 7 inside the bet ring.
      const float gold =
          std::max(std::max(std::max(Line(dd - dealerR, 2.4f), Line(dd - dealerR - 7, 1.0f) * 0.7f),
                            std::max(Line(db - band0, 2.0f), Line(db - band1, 2.0f))),
                   std::max(Line(ds - kFeltBetSpotRadius, 2.6f),
                            Line(ds - kFeltBetSpotRadius + 7, 1.0f) * 0.7f));
      // Gold dims less than the felt: at a shade of 0.52 it is scaled by 0.616.
      c.Put(px, py, Mix(felt.Scaled(tone), kGold.Scaled(shade * 0.8f + 0.2f), gold * 0.85f));
    }
  // Small gold diamonds along the middle of the bet band.
  constexpr float kPi = std::numbers::pi_v<float>;
  for (int i = -3; i <= 3; ++i) {
    // With y growing downwards, kPi / 2 points straight down. At radius 922 a step of 0.085 is
    // about 78 pixels, so the outermost diamonds sit some 233 pixels from the middle, within the
    // 270 available.
    const float a = kPi / 2 + i * 0.085f;
    const float rm = (band0 + band1) / 2;
    const Vec2 at = bandCentre + Vec2{rm * std::cos(a), rm * std::sin(a)};
    Path d;
    // The position is still in layout coordinates; adding the margin turns it into canvas pixels.
    d.Polygon({margin + at + Vec2{0, -6}, margin + at + Vec2{4, 0}, margin + at + Vec2{0, 6},
               margin + at + Vec2{-4, 0}});
    Fill(c, d, kGold.WithAlpha(0.8f));
  }
  return c.ToImage();
}

engine::Image PaintPanel() {
  Canvas c(kPanelWidth, kPanelHeight);
  // The larger gap below leaves room for the shadow, whose rectangle ends at 315 of 320.
  const Vec2 min{6, 4}, max{kPanelWidth - 6.0f, kPanelHeight - 10.0f};
  FillRoundRect(c, min + Vec2{0, 5}, max + Vec2{0, 5}, 26, Solid(Rgba::Hex(0x000000, 0.45f)), 8);
  FillRoundRect(
      c, min, max, 24,
      Linear({0, min.y}, Rgba::Hex(0x24344A, 0.96f), {0, max.y}, Rgba::Hex(0x101822, 0.96f)));
  StrokeRoundRect(c, min, max, 24, 3.0f,
                  Linear({0, min.y}, Rgba::Hex(0xF1D58A), {0, max.y}, Rgba::Hex(0xA9812F)));
  StrokeRoundRect(c, min + Vec2{7, 7}, max - Vec2{7, 7}, 18, 1.0f,
                  Solid(Rgba::Hex(0xD9B45A, 0.45f)));
  return c.ToImage();
}

engine::Image PaintButton() {
  Canvas c(kButtonWidth, kButtonHeight);
  const Vec2 min{4, 3}, max{kButtonWidth - 4.0f, kButtonHeight - 9.0f};
  const float r = 22;
  // Shadow, lip and face are one shape lowered by 5, 3 and 0 pixels. In this order the face leaves
  // a 3-pixel strip of lip showing below it.
  FillRoundRect(c, min + Vec2{0, 5}, max + Vec2{0, 5}, r, Solid(Rgba::Hex(0x000000, 0.4f)), 5);
  // Lower lip, then the face.
  FillRoundRect(c, min + Vec2{0, 3}, max + Vec2{0, 3}, r, Solid(Rgba::Hex(0x7C7C7C)));
  FillRoundRect(c, min, max, r,
                Linear({0, min.y}, Rgba::Hex(0xFFFFFF), {0, max.y}, Rgba::Hex(0xB4B4B4)));
  // Gloss over the upper half.
  const Vec2 gmin = min + Vec2{8, 3}, gmax{max.x - 8, (min.y + max.y) / 2};
  FillRoundRect(
      c, gmin, gmax, r - 6,
      Linear({0, gmin.y}, Rgba::Hex(0xFFFFFF, 0.75f), {0, gmax.y}, Rgba::Hex(0xFFFFFF, 0.08f)));
  StrokeRoundRect(c, min, max, r, 2.0f, Solid(Rgba::Hex(0x6E6E6E, 0.55f)));
  return c.ToImage();
}

engine::Image PaintBubble() {
  Canvas c(kBubbleWidth, kBubbleHeight);
  const Vec2 min{4, 3}, max{kBubbleWidth - 4.0f, kBubbleHeight - 6.0f};
  // Half the height, 27.5 pixels, so the ends are full half circles.
  const float r = (max.y - min.y) / 2;
  FillRoundRect(c, min + Vec2{0, 3}, max + Vec2{0, 3}, r, Solid(Rgba::Hex(0x000000, 0.35f)), 4);
  FillRoundRect(
      c, min, max, r,
      Linear({0, min.y}, Rgba::Hex(0x2A2A2A, 0.88f), {0, max.y}, Rgba::Hex(0x080808, 0.88f)));
  const Vec2 gmin = min + Vec2{r * 0.6f, 3}, gmax{max.x - r * 0.6f, min.y + r * 0.8f};
  FillRoundRect(
      c, gmin, gmax, (gmax.y - gmin.y) / 2,
      Linear({0, gmin.y}, Rgba::Hex(0xFFFFFF, 0.22f), {0, gmax.y}, Rgba::Hex(0xFFFFFF, 0.0f)));
  StrokeRoundRect(c, min, max, r, 2.2f, Solid(Rgba::Hex(0xFFFFFF, 0.95f)));
  return c.ToImage();
}

engine::Image PaintShoe() {
  Canvas c(kShoeWidth, kShoeHeight);
  const Rgba brass = Rgba::Hex(0xC9A23A);
  FillRoundRect(c, {12, 78}, {172, 216}, 12, Solid(Rgba::Hex(0x000000, 0.45f)), 8);
  // The cards stand in the shoe leaning back: a few white edges behind the top card's back.
  for (int i = 3; i > 0; --i)
    FillRoundRect(c, {40.0f - i, 14.0f - 3 * i}, {140.0f + i, 100}, 6,
                  Solid(Rgba::Hex(i % 2 ? 0xF4F2EC : 0xD9D6CE)));
  // Shrunk by 2, the back fills a 100 x 140 canvas. Placed at y = 14 it reaches down to 154, but
  // the body painted next starts at 70 and hides the lower part.
  Canvas top(kCardWidth / 2, kCardHeight / 2);
  top.Draw(PaintCardBack(), 0, 0, 2);
  c.Draw(top, 40, 14);
  // Body: dark lacquer, wider at the foot, with a brass rim along its top.
  Path body;
  body.Polygon({{22, 70}, {158, 70}, {168, 206}, {12, 206}});
  Fill(c, body, Linear({0, 70}, Rgba::Hex(0x3C2C24), {0, 206}, Rgba::Hex(0x120C09)));
  Path rim;
  rim.MoveTo({22, 70}).LineTo({158, 70});
  Stroke(c, rim, 5.0f, brass);
  // Front plate with a brass frame, and the slot where the next card is drawn out.
  Path plate;
  plate.Polygon({{34, 92}, {146, 92}, {154, 194}, {26, 194}});
  Fill(c, plate, Linear({0, 92}, Rgba::Hex(0x4C382E), {0, 194}, Rgba::Hex(0x22170F)));
  Stroke(c, plate, 2.0f, brass);
  FillRoundRect(c, {48, 150}, {132, 176}, 8, Solid(Rgba::Hex(0x080504)));
  FillRoundRect(c, {56, 160}, {124, 170}, 2,
                Linear({0, 160}, Rgba::Hex(0xF4F2EC), {0, 170}, Rgba::Hex(0xB9B6AE)));
  Path lip;
  lip.MoveTo({48, 176}).LineTo({132, 176});
  Stroke(c, lip, 2.0f, Rgba::Hex(0xE3C36A));
  // Gloss on the lacquer's left side.
  Path gloss;
  gloss.Polygon({{26, 74}, {40, 74}, {30, 202}, {16, 202}});
  Fill(c, gloss, Rgba::Hex(0xFFFFFF, 0.07f));
  return c.ToImage();
}

engine::Image PaintAvatar() {
  Canvas c(kAvatarSize, kAvatarSize);
  const Vec2 centre{kAvatarSize / 2.0f, kAvatarSize / 2.0f};
  const float r = kAvatarSize / 2.0f - 4.0f;
  FillCircle(c, centre + Vec2{0, 2}, r, Solid(Rgba::Hex(0x000000, 0.35f)), 4);
  FillCircle(
      c, centre, r,
      Linear({0, centre.y - r}, Rgba::Hex(0x8FA4BC), {0, centre.y + r}, Rgba::Hex(0x4B5E78)));
  const float inner = r - 4.0f;
  const Vec2 head{centre.x, centre.y - 12.0f};
  // The shoulders are an ellipse with radii 40 and 34. Its top is at y = 78 and the head ends at
  // 73, which leaves a 5-pixel gap as the neck.
  const Vec2 body{centre.x, centre.y + 48.0f};
  FillCoverage(
      c, 0, 0, kAvatarSize, kAvatarSize,
      [&](float x, float y) {
        const float inCircle = Clamp01(0.5f + inner - Vec2{x - centre.x, y - centre.y}.Length());
        const float h = Clamp01(0.5f + 21.0f - Vec2{x - head.x, y - head.y}.Length());
        const float ex = (x - body.x) / 40.0f, ey = (y - body.y) / 34.0f;
        // The ellipse distance is a ratio, not pixels. Multiplying by 36, a value between the two
        // radii, makes the edge about one pixel soft, like the head's.
        const float b = Clamp01(0.5f - (std::sqrt(ex * ex + ey * ey) - 1) * 36.0f);
        // The maximum joins head and shoulders without doubling them; the product trims both to
        // the circle, since the ellipse reaches y = 146 on a 128-pixel canvas.
        return inCircle * std::max(h, b);
      },
      Linear({0, centre.y - r}, Rgba::Hex(0xF2F5F9), {0, centre.y + r}, Rgba::Hex(0xC9D3DF)));
  FillRing(c, centre, r - 3.5f, r, Solid(Rgba::Hex(0xFFFFFF)));
  return c.ToImage();
}

}  // namespace art
