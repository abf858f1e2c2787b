/*
 * Paints card faces and the card back as images. Each picture starts from a copy of one blank
 * card, the only state shared between calls. A face gets its middle by rank (an ace, pips or a
 * court panel) and then its corner marks, all in an ink chosen from suit and style. Corner marks
 * and court figures are drawn twice, the second time reflected through the body's centre and
 * turned by 180 degrees, so they read the same from either end.
 */
#include "art/cards.h"

#include <string>

namespace art {

namespace {

constexpr Rgba kWhite = Rgba::Hex(0xFFFFFF);
constexpr Rgba kGold = Rgba::Hex(0xC9A23A);
constexpr Rgba kCourtBlue = Rgba::Hex(0x24479A);
constexpr Rgba kCream = Rgba::Hex(0xFBF5E4);

// The card's body inside the picture; the strip right and below is left for its shadow.
constexpr Vec2 kBodyMin{1.0f, 1.0f};
// The shadow's far corner lies at this point plus (1.5, 2.5), which leaves 1.5 pixels to the
// picture's right and bottom edges for its blur.
constexpr Vec2 kBodyMax{kCardWidth - 3.0f, kCardHeight - 4.0f};
constexpr float kCornerRadius = 12.0f;
constexpr Vec2 kCentre = (kBodyMin + kBodyMax) * 0.5f;

// Turns a point of the card's upper half into its counterpart in the lower half.
Vec2 Opposite(Vec2 p) {
  // A point 17.5 pixels in from the body's left edge lands 17.5 in from its right edge, and
  // likewise vertically; applying it twice gives the point back.
  return kCentre * 2.0f - p;
}

void PaintBlankOnce(Canvas& c) {
  // The shadow goes first, so that the body covers all of it but the rim showing at the right and
  // below.
  FillRoundRect(c, kBodyMin + Vec2{1.0f, 2.0f}, kBodyMax + Vec2{1.5f, 2.5f}, kCornerRadius,
                Solid(Rgba::Hex(0x000000, 0.38f)), 3.0f);
  FillRoundRect(c, kBodyMin, kBodyMax, kCornerRadius,
                Linear({0, kBodyMin.y}, kWhite, {0, kBodyMax.y}, Rgba::Hex(0xF3F1EC)));
  StrokeRoundRect(c, kBodyMin, kBodyMax, kCornerRadius, 1.3f, Solid(Rgba::Hex(0xB9B6AE)));
}

// Every card starts from the same blank, painted once (thread-safe static) and copied.
Canvas Blank() {
  static const Canvas blank = [] {
    Canvas c(kCardWidth, kCardHeight);
    PaintBlankOnce(c);
    return c;
  }();
  return blank;
}

std::string RankText(int rank) {
  switch (rank) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(rank);
  }
}

void PaintCorners(Canvas& c, Suit suit, int rank, Rgba ink, bool large) {
  TextStyle style;
  style.capHeight = large ? 32.0f : 25.0f;
  style.weight = 0.17f;
  const std::string text = RankText(rank);
  // Among ranks 1 to 13 only "10" has two characters; it is narrowed to suit the corner's slim
  // column.
  if (text.size() > 1) {
    style.condense = 0.78f;
    style.tracking = 0.0f;
  }
  const Vec2 rankAt = kBodyMin + Vec2{17.5f, large ? 25.0f : 21.0f};
  const Vec2 suitAt = kBodyMin + Vec2{17.5f, large ? 58.0f : 49.0f};
  const float suitSize = large ? 21.0f : 19.0f;
  for (int turn = 0; turn < 2; ++turn) {
    const float deg = turn ? 180.0f : 0.0f;
    DrawText(c, text, turn ? Opposite(rankAt) : rankAt, style, Solid(ink), deg);
    DrawSuit(c, suit, turn ? Opposite(suitAt) : suitAt, suitSize, Solid(ink), deg);
  }
}

// The pip area: columns and rows of the number cards' pips.
constexpr float kPipColumn = 42.0f;  // left and right columns from the centre
// Both rows lie 55 pixels inside the body, so a spot with y 0.5 falls exactly on the card's
// centre.
constexpr float kPipTop = kBodyMin.y + 55.0f;
constexpr float kPipBottom = kBodyMax.y - 55.0f;

void PaintPips(Canvas& c, Suit suit, int rank, Rgba ink) {
  const float size = suit == Suit::Diamonds ? 42.0f : 38.0f;
  for (const PipSpot& s : PipLayout(rank)) {
    // Spots run from 0 to 1 on both axes. An x of 0, 0.5 or 1 becomes -42, 0 or +42 pixels from
    // the centre, and y runs from the top row to the bottom one.
    const Vec2 at{kCentre.x + (s.x * 2 - 1) * kPipColumn, kPipTop + s.y * (kPipBottom - kPipTop)};
    // Pips below the middle are printed upside down, as on real cards.
    DrawSuit(c, suit, at, size, Solid(ink), s.y > 0.5f ? 180.0f : 0.0f);
  }
}

void PaintAce(Canvas& c, Suit suit, Rgba ink) {
  const float size = suit == Suit::Spades ? 100.0f : 96.0f;
  if (suit == Suit::Spades) {
    // The ace of spades carries a thin ornamental ring around its large pip.
    FillRing(c, kCentre, 62.0f, 63.4f, Solid(ink.WithAlpha(0.6f)));
    FillRing(c, kCentre, 66.0f, 66.8f, Solid(ink.WithAlpha(0.35f)));
  }
  // The gradient spans the pip's own height, lighter at the top: for the spade's size of 100 it
  // runs from 50 pixels above the centre to 50 below.
  DrawSuit(c, suit, kCentre, size,
           Linear(kCentre - Vec2{0, size / 2}, ink.Scaled(1.25f), kCentre + Vec2{0, size / 2},
                  ink.Scaled(0.85f)));
}

// A crown for the court panel; `kind` 11 jack, 12 queen, 13 king. Drawn in the upper half
// around `base` (the middle of its band), or turned into the lower half.
void PaintCrown(Canvas& c, int kind, Vec2 base, bool turned, Rgba ink) {
  // The outlines below are written around the origin with negative y upwards. This transform puts
  // them at the base, or half-turned at its opposite point, so one set of coordinates serves both
  // halves.
  const Affine place =
      turned ? Affine::Translate(Opposite(base)) * Affine::Rotate(180) : Affine::Translate(base);
  Path crown(place);
  // Must come before any curve is added, since curves are flattened on the way in; segments of 0.6
  // pixels replace the default 1.5.
  crown.SetTolerance(0.6f);
  std::vector<Vec2> jewels;
  if (kind == 13) {
    crown.Polygon({{-26, 4},
                   {-26, -12},
                   {-18, -4},
                   {-13, -20},
                   {-6, -6},
                   {0, -24},
                   {6, -6},
                   {13, -20},
                   {18, -4},
                   {26, -12},
                   {26, 4}});
    // Each jewel sits one unit above a tip of the outline, so moving a tip means moving its jewel.
    // The jack leaves the list empty.
    jewels = {{-26, -13}, {-13, -21}, {0, -25}, {13, -21}, {26, -13}};
  } else if (kind == 12) {
    crown.MoveTo({-22, 4})
        .LineTo({-24, -10})
        .QuadTo({-14, -4}, {-11, -16})
        .QuadTo({-5, -6}, {0, -20})
        .QuadTo({5, -6}, {11, -16})
        .QuadTo({14, -4}, {24, -10})
        .LineTo({22, 4})
        .Close();
    jewels = {{-24, -11}, {-11, -17}, {0, -21}, {11, -17}, {24, -11}};
  } else {
    // The jack wears a round cap with a plume instead of a crown.
    crown.MoveTo({-20, 4}).CubicTo({-21, -22}, {21, -22}, {20, 4}).Close();
    Path plume(place);
    plume.SetTolerance(0.6f);
    plume.MoveTo({6, -10})
        .CubicTo({11, -22}, {20, -27}, {28, -26})
        .CubicTo({22, -20}, {16, -12}, {6, -10})
        .Close();
    // Painted before the cap, whose fill then hides the plume's root at (6, -10).
    Fill(c, plume, kCourtBlue);
    Stroke(c, plume, 1.0f, ink);
  }
  // Paints work in canvas pixels, so the gradient's ends need the same transform as the outline;
  // the light end then stays at the tips in the turned half too.
  Fill(c, crown,
       Linear(place.Apply({0, -24}), kGold.Scaled(1.2f), place.Apply({0, 4}), kGold.Scaled(0.8f)));
  crown.Close();
  Stroke(c, crown.Contours(), 1.2f, Solid(ink));
  for (Vec2 j : jewels) FillCircle(c, place.Apply(j), 2.6f, Solid(kCourtBlue));
  // A band with one jewel at its centre.
  Path band(place);
  band.Polygon({{-22, 0}, {22, 0}, {22, 5}, {-22, 5}});
  Fill(c, band, ink);
  FillCircle(c, place.Apply({0, -4}), 3.0f, Solid(kind == 11 ? kCourtBlue : ink));
}

void PaintCourt(Canvas& c, Suit suit, int rank, Rgba ink) {
  // Equal insets on opposite sides keep the panel centred on kCentre, which the mirrored halves
  // depend on.
  const Vec2 fmin = kBodyMin + Vec2{34.0f, 30.0f};
  const Vec2 fmax = kBodyMax - Vec2{34.0f, 30.0f};
  // Panel: cream with a fine lattice, a line of the suit colour and a gold line inside it.
  FillRoundRect(c, fmin, fmax, 4.0f, Solid(kCream));
  FillCoverage(
      c, static_cast<int>(fmin.x), static_cast<int>(fmin.y), static_cast<int>(fmax.x) + 1,
      static_cast<int>(fmax.y) + 1,
      [&](float x, float y) {
        if (RoundRectDistance({x, y}, fmin + Vec2{5, 5}, fmax - Vec2{5, 5}, 2) > 0) return 0.0f;
        const float p = 11.0f;
        // Distance to the nearest line of one diagonal set, zero where the remainder is 5.5. The
        // added 1000 * p keeps the dividend positive: fmod keeps its sign, and a negative
        // remainder would lose the lines there.
        const float u = std::abs(std::fmod(x - kCentre.x + y + 1000 * p, p) - p / 2);
        const float v = std::abs(std::fmod(x - kCentre.x - y + 1000 * p, p) - p / 2);
        // On a line the coverage is 1 * 0.5, which with the paint's alpha of 0.55 gives about 0.28
        // opacity; it fades to nothing 1.2 units away.
        return Clamp01(1.2f - std::min(u, v)) * 0.5f;
      },
      Solid(kGold.WithAlpha(0.55f)));
  StrokeRoundRect(c, fmin, fmax, 4.0f, 1.6f, Solid(ink));
  // The ink line fills the panel's outer 1.6 pixels and this one 3.5 to 4.9, just short of the
  // lattice, which begins at 5.
  StrokeRoundRect(c, fmin + Vec2{3.5f, 3.5f}, fmax - Vec2{3.5f, 3.5f}, 2.0f, 1.4f, Solid(kGold));

  // The diagonal that splits the two mirrored halves.
  const float tilt = 12.0f;
  Path diagonal;
  // The ends lie symmetrically about kCentre, so a half turn maps the line onto itself.
  diagonal.MoveTo({fmin.x + 4, kCentre.y + tilt}).LineTo({fmax.x - 4, kCentre.y - tilt});
  // The 1-pixel ink line on top leaves a pixel of gold showing on each side.
  Stroke(c, diagonal, 3.0f, kGold);
  Stroke(c, diagonal, 1.0f, ink);

  TextStyle letter;
  letter.capHeight = 44;
  letter.weight = 0.15f;
  const std::string text = RankText(rank);
  const Vec2 crownAt{kCentre.x, fmin.y + 32.0f};
  const Vec2 letterAt{kCentre.x - 13.0f, fmin.y + 66.0f};
  const Vec2 pipAt{kCentre.x + 29.0f, fmin.y + 70.0f};
  for (int turn = 0; turn < 2; ++turn) {
    const bool t = turn == 1;
    const float deg = t ? 180.0f : 0.0f;
    PaintCrown(c, rank, crownAt, t, ink);
    const Vec2 l = t ? Opposite(letterAt) : letterAt;
    // The offset is added after the reflection, so its sign has to be flipped by hand for the
    // lower half to be a true half turn of the upper.
    const Vec2 shadow = t ? Vec2{-1.8f, -1.8f} : Vec2{1.8f, 1.8f};
    DrawText(c, text, l + shadow, letter, Solid(kCourtBlue.WithAlpha(0.55f)), deg);
    DrawText(c, text, l, letter, Solid(ink), deg);
    DrawSuit(c, suit, t ? Opposite(pipAt) : pipAt, 26.0f, Solid(ink), deg);
  }
}

}  // namespace

// Returns spots as fractions of the pip area, y 0 being the top row. Ranks outside 2 to 10 give an
// empty list, for which PaintPips draws nothing.
std::vector<PipSpot> PipLayout(int rank) {
  constexpr float L = 0, C = 0.5f, R = 1;
  switch (rank) {
    case 2: return {{C, 0}, {C, 1}};
    case 3: return {{C, 0}, {C, 0.5f}, {C, 1}};
    case 4: return {{L, 0}, {R, 0}, {L, 1}, {R, 1}};
    case 5: return {{L, 0}, {R, 0}, {C, 0.5f}, {L, 1}, {R, 1}};
    case 6: return {{L, 0}, {R, 0}, {L, 0.5f}, {R, 0.5f}, {L, 1}, {R, 1}};
    // The seventh pip sits midway between the upper two rows with no partner below, so this layout
    // changes when the card is turned.
    case 7: return {{L, 0}, {R, 0}, {C, 0.25f}, {L, 0.5f}, {R, 0.5f}, {L, 1}, {R, 1}};
    case 8: return {{L, 0}, {R, 0}, {C, 0.25f}, {L, 0.5f}, {R, 0.5f}, {C, 0.75f}, {L, 1}, {R, 1}};
    case 9:
      return {{L, 0},        {R, 0},        {L, 1 / 3.0f}, {R, 1 / 3.0f}, {C, 0.5f},
              {L, 2 / 3.0f}, {R, 2 / 3.0f}, {L, 1},        {R, 1}};
    // The side columns hold four rows a third apart; the centre pips fall midway between the outer
    // two at each end, as 1/6 lies between 0 and 1/3.
    case 10:
      return {{L, 0},        {R, 0},        {C, 1 / 6.0f}, {L, 1 / 3.0f}, {R, 1 / 3.0f},
              {L, 2 / 3.0f}, {R, 2 / 3.0f}, {C, 5 / 6.0f}, {L, 1},        {R, 1}};
    default: return {};
  }
}

Rgba SuitInk(Suit suit, CardFaceStyle style) {
  if (style == CardFaceStyle::FourColour) {
    if (suit == Suit::Diamonds) return kCardBlue;
    if (suit == Suit::Clubs) return kCardGreen;
  }
  // Hearts and spades come here in the four-colour style too, keeping their two-colour ink.
  return IsRed(suit) ? kCardRed : kCardBlack;
}

engine::Image PaintCardFace(Suit suit, int rank, CardFaceStyle style) {
  // A rank such as 0 or 14 gets a default image, before anything is painted.
  if (rank < 1 || rank > 13) return {};
  Canvas c = Blank();
  const Rgba ink = SuitInk(suit, style);
  if (rank == 1)
    PaintAce(c, suit, ink);
  else if (rank <= 10)
    PaintPips(c, suit, rank, ink);
  else
    PaintCourt(c, suit, rank, ink);
  // The four-colour style also takes the larger corners, with a cap height of 32 instead of 25.
  PaintCorners(c, suit, rank, ink, style == CardFaceStyle::FourColour);
  return c.ToImage();
}

engine::Image PaintCardBack() {
  Canvas c = Blank();
  const Rgba deep = Rgba::Hex(0x8E1420);
  const Rgba light = Rgba::Hex(0xB8323D);
  const Vec2 imin = kBodyMin + Vec2{9, 9}, imax = kBodyMax - Vec2{9, 9};
  FillRoundRect(c, imin, imax, 6.0f, Radial(kCentre, 170.0f, Rgba::Hex(0xA51C28), deep));
  // Two crossing sets of fine lines with a dot in every diamond.
  FillCoverage(
      c, static_cast<int>(imin.x), static_cast<int>(imin.y), static_cast<int>(imax.x) + 1,
      static_cast<int>(imax.y) + 1,
      [&](float x, float y) {
        if (RoundRectDistance({x, y}, imin + Vec2{3, 3}, imax - Vec2{3, 3}, 4) > 0) return 0.0f;
        const float p = 10.0f;
        const float dx = x - kCentre.x, dy = y - kCentre.y;
        // Both remainders stay within 0 to 10 thanks to the positive offset. Lines run where
        // either is 5; dots sit where both are 0, the middle of each diamond.
        const float u = std::fmod(dx + dy + 1000 * p, p), v = std::fmod(dx - dy + 1000 * p, p);
        const float line = Clamp01(1.1f - std::min(std::abs(u - p / 2), std::abs(v - p / 2)));
        // Measures to the nearest multiple of p on either side: a remainder of 9 is 1 away, just
        // as 1 is. Without it only a quarter of each dot would appear.
        const float du = std::min(u, p - u), dv = std::min(v, p - v);
        const float dot = Clamp01(1.9f - std::sqrt(du * du + dv * dv));
        // Taking the larger value instead of the sum keeps the coverage within 0 to 1.
        return std::max(line * 0.8f, dot);
      },
      Solid(light));
  StrokeRoundRect(c, imin + Vec2{4, 4}, imax - Vec2{4, 4}, 4.0f, 1.4f,
                  Solid(kWhite.WithAlpha(0.9f)));
  // Centre medallion: a white-rimmed oval with a pale spade.
  const Vec2 m = kCentre;
  FillCoverage(
      c, static_cast<int>(m.x - 48), static_cast<int>(m.y - 64), static_cast<int>(m.x + 48),
      static_cast<int>(m.y + 64),
      [&](float x, float y) {
        const float ex = (x - m.x) / 42.0f, ey = (y - m.y) / 58.0f;
        // Approximates the pixel distance to the oval's edge, with 45 standing in for the radius
        // in every direction. At (42, 0) from the centre it is 0, giving half coverage; the rim
        // stroked below covers this edge.
        const float d = (std::sqrt(ex * ex + ey * ey) - 1) * 45.0f;
        return Clamp01(0.5f - d);
      },
      Radial(m, 60.0f, Rgba::Hex(0xB01E2B), deep));
  Path oval;
  oval.Ellipse(m, 42.0f, 58.0f);
  Stroke(c, oval, 2.2f, kWhite);
  Path inner;
  inner.Ellipse(m, 36.0f, 52.0f);
  Stroke(c, inner, 0.9f, kWhite.WithAlpha(0.7f));
  DrawSuit(c, Suit::Spades, m, 50.0f, Solid(kWhite.WithAlpha(0.92f)));
  // The offsets keep the four diamonds' centres within the inner oval, whose half axes are 36 and
  // 52.
  for (Vec2 at : {Vec2{0, -42}, Vec2{30, 0}, Vec2{0, 42}, Vec2{-30, 0}})
    DrawSuit(c, Suit::Diamonds, m + at, 10.0f, Solid(kWhite.WithAlpha(0.85f)));
  return c.ToImage();
}

}  // namespace art
