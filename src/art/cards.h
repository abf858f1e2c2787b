// Playing card pictures: the 52 faces and the back, painted at one resolution (5:7).
#pragma once

#include "art/glyphs.h"
#include "engine/io/image.h"

namespace art {

constexpr int kCardWidth = 200;
constexpr int kCardHeight = 280;

// Suit colours of the faces.
constexpr Rgba kCardRed = Rgba::Hex(0xC8102E);
constexpr Rgba kCardBlack = Rgba::Hex(0x161616);

// The four-colour deck's diamonds and clubs (spades and hearts keep black and red).
constexpr Rgba kCardBlue = Rgba::Hex(0x1747B0);
constexpr Rgba kCardGreen = Rgba::Hex(0x0F7A36);

constexpr bool IsRed(Suit s) {
  return s == Suit::Hearts || s == Suit::Diamonds;
}

// The two decks a player may choose: the classic two colours, or every suit its own colour
// with corner indices large enough to read from across a phone.
enum class CardFaceStyle { TwoColour, FourColour };
Rgba SuitInk(Suit suit, CardFaceStyle style);

// Rank 1 = ace, 2..10, 11 = jack, 12 = queen, 13 = king; other ranks give an empty picture.
engine::Image PaintCardFace(Suit suit, int rank, CardFaceStyle style = CardFaceStyle::TwoColour);
engine::Image PaintCardBack();

// Where the pips of a number card sit, as fractions of the pip area (x 0 left column, 0.5
// centre, 1 right column; y 0 top row .. 1 bottom row). Empty for ranks outside 2..10.
struct PipSpot {
  float x, y;
};
std::vector<PipSpot> PipLayout(int rank);

}  // namespace art
