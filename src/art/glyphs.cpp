/*
 * Turns short strings and card suits into vector paths and paints them on a canvas. Text is laid
 * out in em units, where the cap height is 1, and Layout runs twice per drawing: once to measure,
 * once to place the glyphs' centre lines, which are then stroked in one call. Suits are closed
 * outlines on a unit box and are filled instead. HasGlyph, GlyphAdvance and GlyphStrokes have to
 * agree on the character set, so a new glyph needs an entry in the first and third, and in the
 * second unless 0.60 suits it.
 */
#include "art/glyphs.h"

namespace art {

namespace {

// Glyphs are drawn on an em square whose cap box is y 0 (top) to 1 (baseline); each returns
// its advance width in em.
float GlyphAdvance(char c) {
  // Advances follow the centre lines rather than the ink: A runs from x 0 to 0.74 and advances
  // 0.74. The stroke's thickness is left to Layout, so a style can change its weight without
  // touching these numbers.
  switch (c) {
    case 'A': return 0.74f;
    case 'Q': return 0.74f;
    case 'K': return 0.64f;
    case 'J': return 0.52f;
    case 'M': return 0.80f;
    case '1': return 0.38f;
    default: return 0.60f;
  }
}

void GlyphStrokes(char c, Path& p) {
  switch (c) {
    case 'A':
      p.MoveTo({0.0f, 1.0f}).LineTo({0.37f, 0.0f}).LineTo({0.74f, 1.0f});
      p.MoveTo({0.15f, 0.64f}).LineTo({0.59f, 0.64f});
      break;
    case 'K':
      p.MoveTo({0.0f, 0.0f}).LineTo({0.0f, 1.0f});
      p.MoveTo({0.62f, 0.0f}).LineTo({0.02f, 0.62f});
      p.MoveTo({0.22f, 0.42f}).LineTo({0.64f, 1.0f});
      break;
    case 'Q':
      p.Ellipse({0.37f, 0.5f}, 0.37f, 0.5f);
      // The tail dips to y 1.06, below the baseline. Centring goes by the cap box from 0 to 1, so
      // a Q still lines up with its neighbours.
      p.MoveTo({0.44f, 0.70f}).LineTo({0.76f, 1.06f});
      break;
    case 'J':
      p.MoveTo({0.18f, 0.0f}).LineTo({0.52f, 0.0f});
      p.MoveTo({0.52f, 0.0f})
          .LineTo({0.52f, 0.70f})
          .CubicTo({0.52f, 1.04f}, {0.02f, 1.06f}, {0.0f, 0.74f});
      break;
    case 'M':
      p.MoveTo({0.0f, 1.0f})
          .LineTo({0.0f, 0.0f})
          .LineTo({0.40f, 0.64f})
          .LineTo({0.80f, 0.0f})
          .LineTo({0.80f, 1.0f});
      break;
    case '0': p.Ellipse({0.30f, 0.5f}, 0.30f, 0.5f); break;
    case '1': p.MoveTo({0.04f, 0.20f}).LineTo({0.30f, 0.0f}).LineTo({0.30f, 1.0f}); break;
    case '2':
      p.MoveTo({0.02f, 0.24f})
          .CubicTo({0.06f, -0.06f}, {0.58f, -0.08f}, {0.58f, 0.27f})
          .CubicTo({0.58f, 0.52f}, {0.14f, 0.70f}, {0.0f, 1.0f})
          .LineTo({0.62f, 1.0f});
      break;
    case '3':
      p.MoveTo({0.04f, 0.12f})
          .CubicTo({0.22f, -0.06f}, {0.57f, -0.03f}, {0.56f, 0.23f})
          .CubicTo({0.55f, 0.42f}, {0.38f, 0.46f}, {0.22f, 0.46f});
      p.MoveTo({0.22f, 0.46f})
          .CubicTo({0.48f, 0.46f}, {0.61f, 0.58f}, {0.60f, 0.73f})
          .CubicTo({0.59f, 1.05f}, {0.12f, 1.07f}, {0.0f, 0.86f});
      break;
    case '4':
      p.MoveTo({0.46f, 1.0f}).LineTo({0.46f, 0.0f}).LineTo({0.0f, 0.68f}).LineTo({0.62f, 0.68f});
      break;
    case '5':
      p.MoveTo({0.56f, 0.0f})
          .LineTo({0.10f, 0.0f})
          .LineTo({0.05f, 0.45f})
          .CubicTo({0.22f, 0.34f}, {0.60f, 0.34f}, {0.60f, 0.68f})
          .CubicTo({0.60f, 1.04f}, {0.12f, 1.07f}, {0.0f, 0.87f});
      break;
    case '6':
      p.MoveTo({0.54f, 0.08f}).CubicTo({0.34f, -0.08f}, {0.0f, 0.04f}, {0.0f, 0.62f});
      p.Ellipse({0.30f, 0.69f}, 0.30f, 0.31f);
      break;
    case '7':
      p.MoveTo({0.0f, 0.0f})
          .LineTo({0.60f, 0.0f})
          .CubicTo({0.40f, 0.30f}, {0.24f, 0.60f}, {0.20f, 1.0f});
      break;
    case '8':
      p.Ellipse({0.30f, 0.245f}, 0.24f, 0.245f);
      p.Ellipse({0.30f, 0.735f}, 0.30f, 0.265f);
      break;
    case '9':
      p.Ellipse({0.30f, 0.31f}, 0.30f, 0.31f);
      p.MoveTo({0.60f, 0.38f}).CubicTo({0.60f, 0.96f}, {0.26f, 1.08f}, {0.06f, 0.92f});
      break;
    default: break;
  }
}

// Lays the text out in em units; calls `glyph` with each character and its left edge.
template <class F>
float Layout(std::string_view text, const TextStyle& style, F&& glyph) {
  // With the default style the gap is 0.1 + 0.16 = 0.26 em. "10" then puts the 1 at 0 and the 0 at
  // 0.38 + 0.26 = 0.64, and returns 0.64 + 0.60 = 1.24.
  const float gap = style.tracking + style.weight;  // strokes reach half a weight past each side
  float x = 0;
  bool first = true;
  for (char c : text) {
    // Skipped before the gap is added, so an unknown character leaves no hole: "A-K" is set
    // exactly like "AK".
    if (!HasGlyph(c)) continue;
    if (!first) x += gap;
    glyph(c, x);
    x += GlyphAdvance(c) * style.condense;
    first = false;
  }
  return x;
}

}  // namespace

bool HasGlyph(char c) {
  return (c >= '0' && c <= '9') || c == 'A' || c == 'J' || c == 'K' || c == 'M' || c == 'Q';
}

float TextWidth(std::string_view text, const TextStyle& style) {
  const float em = Layout(text, style, [](char, float) {});
  // Layout measures between centre lines, so half a stroke is added at either end. For "10" at cap
  // height 20 that gives (1.24 + 0.16) * 20 = 28 pixels.
  return (em + style.weight) * style.capHeight;
}

void DrawText(Canvas& canvas, std::string_view text, Vec2 centre, const TextStyle& style,
              const Paint& paint, float degrees) {
  const float h = style.capHeight;
  // Centring needs the full width before the first glyph can be placed, hence a pass that draws
  // nothing.
  const float em = Layout(text, style, [](char, float) {});
  // Text space (em, cap box from y 0 to 1) to canvas: centre the box, turn, place.
  const Affine place = Affine::Translate(centre) * Affine::Rotate(degrees) * Affine::Scale({h, h}) *
                       Affine::Translate({-em / 2, -0.5f});
  std::vector<std::vector<Vec2>> lines;
  Layout(text, style, [&](char c, float x) {
    // Transforms apply from right to left: squeeze the glyph about its own left edge, then shift
    // it by x. Layout has already condensed x, so swapping the two would squeeze the positions
    // twice.
    Path p(place * Affine::Translate({x, 0}) * Affine::Scale({style.condense, 1}));
    p.SetTolerance(0.7f);
    GlyphStrokes(c, p);
    lines.insert(lines.end(), p.Contours().begin(), p.Contours().end());
  });
  // The width is given in canvas pixels after the squeeze, so condensed text keeps its full stroke
  // thickness.
  Stroke(canvas, lines, style.weight * h, paint);
}

namespace {

// Suits on a unit box: x 0..1, y 0..1 (top to bottom).
void SuitOutline(Suit suit, Path& p) {
  switch (suit) {
    case Suit::Hearts:
      // From the bottom tip up the left lobe to the notch at y 0.19, then the same curves mirrored
      // about x 0.5 (0.36 becomes 0.64).
      p.MoveTo({0.5f, 1.0f})
          .CubicTo({0.36f, 0.80f}, {0.0f, 0.60f}, {0.0f, 0.29f})
          .CubicTo({0.0f, 0.10f}, {0.13f, 0.0f}, {0.27f, 0.0f})
          .CubicTo({0.39f, 0.0f}, {0.47f, 0.08f}, {0.5f, 0.19f})
          .CubicTo({0.53f, 0.08f}, {0.61f, 0.0f}, {0.73f, 0.0f})
          .CubicTo({0.87f, 0.0f}, {1.0f, 0.10f}, {1.0f, 0.29f})
          .CubicTo({1.0f, 0.60f}, {0.64f, 0.80f}, {0.5f, 1.0f})
          .Close();
      break;
    case Suit::Diamonds:
      // Spans x 0.12 to 0.88, which is where the 0.76 in SuitWidth comes from; change them
      // together. The control points lie inside the straight edges, so the sides curve inwards.
      p.MoveTo({0.5f, 0.0f})
          .QuadTo({0.62f, 0.28f}, {0.88f, 0.5f})
          .QuadTo({0.62f, 0.72f}, {0.5f, 1.0f})
          .QuadTo({0.38f, 0.72f}, {0.12f, 0.5f})
          .QuadTo({0.38f, 0.28f}, {0.5f, 0.0f})
          .Close();
      break;
    case Suit::Spades:
      p.MoveTo({0.5f, 0.0f})
          .CubicTo({0.36f, 0.20f}, {0.0f, 0.36f}, {0.0f, 0.60f})
          .CubicTo({0.0f, 0.76f}, {0.12f, 0.86f}, {0.26f, 0.86f})
          .CubicTo({0.37f, 0.86f}, {0.45f, 0.81f}, {0.49f, 0.72f})
          .LineTo({0.51f, 0.72f})
          .CubicTo({0.55f, 0.81f}, {0.63f, 0.86f}, {0.74f, 0.86f})
          .CubicTo({0.88f, 0.86f}, {1.0f, 0.76f}, {1.0f, 0.60f})
          .CubicTo({1.0f, 0.36f}, {0.64f, 0.20f}, {0.5f, 0.0f})
          .Close();
      // The stem starts at y 0.66, above the body's lower notch at 0.72, so the two shapes overlap
      // and no gap shows between them. Both contours run down the left and up the right.
      p.MoveTo({0.47f, 0.66f})
          .QuadTo({0.46f, 0.92f}, {0.27f, 1.0f})
          .LineTo({0.73f, 1.0f})
          .QuadTo({0.54f, 0.92f}, {0.53f, 0.66f})
          .Close();
      break;
    case Suit::Clubs:
      p.Circle({0.5f, 0.245f}, 0.225f);
      p.Circle({0.235f, 0.595f}, 0.225f);
      p.Circle({0.765f, 0.595f}, 0.225f);
      // The two lower leaves are 0.53 apart with radii of 0.225, so they do not meet; this smaller
      // circle closes the hole between the three leaves.
      p.Circle({0.5f, 0.52f}, 0.15f);
      p.MoveTo({0.47f, 0.6f})
          .QuadTo({0.46f, 0.92f}, {0.27f, 1.0f})
          .LineTo({0.73f, 1.0f})
          .QuadTo({0.54f, 0.92f}, {0.53f, 0.6f})
          .Close();
      break;
  }
}

}  // namespace

float SuitWidth(Suit suit, float height) {
  return suit == Suit::Diamonds ? height * 0.76f : height;
}

Path SuitPath(Suit suit, Vec2 centre, float height, float degrees) {
  // The middle of the unit box goes to the origin first, so that scaling and turning happen around
  // it and it ends up on `centre`.
  Path p(Affine::Translate(centre) * Affine::Rotate(degrees) * Affine::Scale({height, height}) *
         Affine::Translate({-0.5f, -0.5f}));
  p.SetTolerance(0.6f);
  SuitOutline(suit, p);
  return p;
}

void DrawSuit(Canvas& canvas, Suit suit, Vec2 centre, float height, const Paint& paint,
              float degrees) {
  Fill(canvas, SuitPath(suit, centre, height, degrees), paint);
}

}  // namespace art
