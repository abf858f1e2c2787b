#include "art/canvas.h"

#include <gtest/gtest.h>

namespace {

float Alpha(const art::Canvas& c, int x, int y) {
  return c.At(x, y).a;
}

TEST(Canvas, FillCoversPixelsByTheShareTheShapeOverlaps) {
  art::Canvas c(10, 10);
  art::Path p;
  p.Polygon({{2.5f, 2}, {5.5f, 2}, {5.5f, 6}, {2.5f, 6}});
  art::Fill(c, p, art::Rgba::Hex(0xFF0000));
  EXPECT_NEAR(Alpha(c, 2, 3), 0.5f, 0.01f);  // half of the pixel is inside
  EXPECT_NEAR(Alpha(c, 3, 3), 1.0f, 0.01f);
  EXPECT_NEAR(Alpha(c, 5, 5), 0.5f, 0.01f);
  EXPECT_NEAR(Alpha(c, 6, 3), 0.0f, 0.01f);
  EXPECT_NEAR(Alpha(c, 3, 6), 0.0f, 0.01f);  // the bottom edge lies on the pixel boundary
  EXPECT_NEAR(c.At(3, 3).r, 1.0f, 0.01f);
  EXPECT_NEAR(c.At(3, 3).g, 0.0f, 0.01f);
}

TEST(Canvas, UnionMergesOverlapsWhateverTheirDirectionAndEvenOddCutsHoles) {
  // Two squares, the second wound the other way, overlapping in the middle.
  art::Path p;
  p.Polygon({{1, 1}, {7, 1}, {7, 7}, {1, 7}});
  p.Polygon({{4, 4}, {4, 9}, {9, 9}, {9, 4}});
  art::Canvas merged(10, 10), holed(10, 10);
  art::Fill(merged, p, art::Rgba::Hex(0xFFFFFF), art::FillRule::Union);
  art::Fill(holed, p, art::Rgba::Hex(0xFFFFFF), art::FillRule::EvenOdd);
  EXPECT_NEAR(Alpha(merged, 5, 5), 1.0f, 0.01f);
  EXPECT_NEAR(Alpha(holed, 5, 5), 0.0f, 0.01f);
  for (const art::Canvas* c : {&merged, &holed}) {
    EXPECT_NEAR(Alpha(*c, 2, 2), 1.0f, 0.01f);
    EXPECT_NEAR(Alpha(*c, 8, 8), 1.0f, 0.01f);
    EXPECT_NEAR(Alpha(*c, 8, 2), 0.0f, 0.01f);
  }
}

TEST(Canvas, CompositingOverKeepsStraightColoursInTheImage) {
  art::Canvas c(2, 1);
  // Half-transparent red over nothing stays pure red at half alpha; over blue it mixes.
  c.Blend(0, 0, art::Rgba::Hex(0xFF0000, 0.5f), 1.0f);
  c.Blend(1, 0, art::Rgba::Hex(0x0000FF), 1.0f);
  c.Blend(1, 0, art::Rgba::Hex(0xFF0000, 0.5f), 1.0f);
  const engine::Image img = c.ToImage();
  ASSERT_EQ(img.pixels.size(), 8u);
  EXPECT_EQ(img.pixels[0], 255);
  EXPECT_EQ(img.pixels[2], 0);
  EXPECT_NEAR(img.pixels[3], 128, 1);
  EXPECT_NEAR(img.pixels[4], 128, 1);
  EXPECT_NEAR(img.pixels[6], 128, 1);
  EXPECT_EQ(img.pixels[7], 255);
}

TEST(Canvas, StrokesAreAsWideAsAskedWithRoundEnds) {
  art::Canvas c(40, 20);
  art::Path p;
  p.MoveTo({10, 10}).LineTo({30, 10});
  art::Stroke(c, p, 4.0f, art::Rgba::Hex(0xFFFFFF));
  EXPECT_NEAR(Alpha(c, 20, 9), 1.0f, 0.01f);  // centre 9.5: inside
  EXPECT_NEAR(Alpha(c, 20, 11), 1.0f, 0.01f);
  EXPECT_NEAR(Alpha(c, 20, 12), 0.0f, 0.01f);  // 2.5 from the line, past the half width
  EXPECT_GT(Alpha(c, 8, 9), 0.5f);             // round cap reaches 2 px past the end
  EXPECT_NEAR(Alpha(c, 6, 9), 0.0f, 0.01f);
}

}  // namespace
