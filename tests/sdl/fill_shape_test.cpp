/*
 * Checks the geometry of FillShape and the eviction rules of LruCache. The shape test measures the
 * returned polygons by total area, bounds and convexity instead of comparing points, so the way a
 * shape is cut into pieces may change freely. The cache test is one running sequence in which each
 * step depends on the entries and use order left by the steps before.
 */
#include "platform/sdl/fill_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/lru_cache.h"

namespace engine::sdl {
namespace {

// Shoelace formula; the absolute value makes the winding direction irrelevant. A 200 by 100
// rectangle sums to 40000 and gives 20000.
float Area(const Polygon& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

// A triangle fan from the first point only draws a polygon correctly when it is convex.
bool Convex(const Polygon& p) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Nearly straight corners and repeated points have no reliable turning direction, so they do
    // not count against convexity.
    if (std::fabs(cross) < 1e-3f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

struct ShapeCase {
  const char* name;
  float radius;
  float fill;
  FillMethod method;
  float area;
  float x0, x1, y0, y1;  // bounds of the covered region
};

// Y grows downwards, so a quarter filled from the bottom spans 75 to 100. The radial eighth is the
// triangle (100,50), (100,0), (150,0) with area 50 * 50 / 2 = 1250. Rounding four corners removes
// (4 - pi) * r * r, about 343 for radius 20; the half-filled case loses only its two left corners,
// half as much.
TEST(FillShape, CoversTheFilledPartOfTheRectangle) {
  constexpr float kPi = 3.14159265f;
  const Vec2 size{200, 100};
  const ShapeCase cases[] = {
      {"full", 0, 1, FillMethod::Horizontal, 20000, 0, 200, 0, 100},
      {"horizontal fills from the left", 0, 0.5f, FillMethod::Horizontal, 10000, 0, 100, 0, 100},
      {"vertical fills from the bottom", 0, 0.25f, FillMethod::Vertical, 5000, 0, 200, 75, 100},
      {"radial eighth turns clockwise from the top", 0, 0.125f, FillMethod::Radial, 1250, 100, 150,
       0, 50},
      {"radial quarter", 0, 0.25f, FillMethod::Radial, 5000, 100, 200, 0, 50},
      {"radial half", 0, 0.5f, FillMethod::Radial, 10000, 100, 200, 0, 100},
      {"radial three quarters", 0, 0.75f, FillMethod::Radial, 15000, 0, 200, 0, 100},
      {"rounded corners", 20, 1, FillMethod::Horizontal, 20000 - (4 - kPi) * 400, 0, 200, 0, 100},
      {"radius beyond half the height is clamped", 80, 1, FillMethod::Horizontal,
       20000 - (4 - kPi) * 2500, 0, 200, 0, 100},
      {"rounded and filled", 20, 0.5f, FillMethod::Horizontal, 10000 - (4 - kPi) * 200, 0, 100, 0,
       100},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = FillShape(size, c.radius, c.fill, c.method, 2.0f);
    // Without pieces the bounds below would keep their starting values and say nothing useful.
    ASSERT_FALSE(pieces.empty());
    float area = 0, x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Polygon& piece : pieces) {
      EXPECT_TRUE(Convex(piece));
      area += Area(piece);
      for (const Vec2& p : piece) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
    // Summing the pieces exposes gaps as too little area and overlaps as too much. The half
    // percent leaves room for arcs drawn as straight segments.
    EXPECT_NEAR(area, c.area, c.area * 0.005f);
    EXPECT_NEAR(x0, c.x0, 0.01f);
    EXPECT_NEAR(x1, c.x1, 0.01f);
    EXPECT_NEAR(y0, c.y0, 0.01f);
    EXPECT_NEAR(y1, c.y1, 0.01f);
  }
  EXPECT_TRUE(FillShape(size, 0, 0, FillMethod::Radial, 1).empty());
  EXPECT_TRUE(FillShape({0, 100}, 0, 1, FillMethod::Horizontal, 1).empty());
}

TEST(LruCache, EvictsTheLeastRecentlyUsedWithinBothBounds) {
  LruCache<int, std::string> cache(3, 100);
  cache.Put(1, "one", 10);
  cache.Put(2, "two", 10);
  cache.Put(3, "three", 10);
  ASSERT_NE(cache.Find(1), nullptr);  // 2 is now the oldest
  cache.Put(4, "four", 10);
  EXPECT_EQ(cache.Find(2), nullptr);
  // This lookup counts as a use too, leaving 3 as the oldest entry, followed by 4.
  EXPECT_EQ(*cache.Find(1), "one");
  EXPECT_EQ(cache.Size(), 3u);

  // The cost bound evicts several at once; an entry bigger than the bound alone still stays.
  cache.Put(5, "five", 85);
  // Four entries would cost 115. Dropping 3 gives 105, still over 100, so 4 goes as well, leaving
  // 1 and 5 at 10 + 85 = 95.
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Cost(), 95u);
  cache.Put(6, "huge", 500);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(*cache.Find(6), "huge");

  // Storing under an existing key must subtract the old cost of 500, not add to it.
  cache.Put(6, "replaced", 1);
  EXPECT_EQ(cache.Cost(), 1u);
  EXPECT_EQ(*cache.Find(6), "replaced");
}

}  // namespace
}  // namespace engine::sdl
