// The artwork's own letters and suit shapes: a round stroke font for card ranks and chip labels
// (A, J, Q, K, M and the digits) and the four suit outlines as filled curves.
#pragma once

#include <string_view>

#include "art/canvas.h"

namespace art {

// Suit indices follow the card model's order.
enum class Suit { Clubs = 0, Hearts = 1, Spades = 2, Diamonds = 3 };

struct TextStyle {
  float capHeight = 20;   // pixels from the top of a letter to the baseline
  float weight = 0.16f;   // stroke width as a share of the cap height
  float condense = 1.0f;  // horizontal squeeze of every glyph (1 = as designed)
  float tracking = 0.1f;  // gap between letters, as a share of the cap height
};

// Whether the font has the character (digits, A, J, K, M, Q).
bool HasGlyph(char c);
// Width in pixels of the text's ink, strokes included.
float TextWidth(std::string_view text, const TextStyle& style);
// Draws the text centred on `centre` (the middle of its cap box), turned by `degrees`
// clockwise around that point. Characters without a glyph are skipped.
void DrawText(Canvas& canvas, std::string_view text, Vec2 centre, const TextStyle& style,
              const Paint& paint, float degrees = 0);

// The suit's outline scaled so that the shape is `height` pixels tall, centred on `centre`,
// turned by `degrees` clockwise.
Path SuitPath(Suit suit, Vec2 centre, float height, float degrees = 0);
void DrawSuit(Canvas& canvas, Suit suit, Vec2 centre, float height, const Paint& paint,
              float degrees = 0);
// Width of the suit shape for a given height.
float SuitWidth(Suit suit, float height);

}  // namespace art
