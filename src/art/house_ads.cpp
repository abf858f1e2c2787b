/*
 * Paints posters, banners and store icons from a few shared scene pieces and registers their
 * painters by name. A poster or banner starts with Backdrop, which covers the whole canvas and so
 * has to come first, then adds a wheel, cards or dice; posters finish with chip stacks and
 * Sparkles. The icons skip the backdrop. Poster layouts are fractions of the width and height,
 * while banners and icons use fixed pixels. Random-looking details come from fixed seeds, so a
 * picture comes out the same each time.
 */
#include "art/house_ads.h"

#include <cmath>
#include <numbers>

#include "art/canvas.h"
#include "art/cards.h"
#include "art/chips.h"
#include "art/glyphs.h"
#include "engine/io/pictures.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kGold = Rgba::Hex(0xE9C46A);
constexpr Rgba kGoldDeep = Rgba::Hex(0xA8741A);

// A glowing backdrop: a radial light over a dark ground, with faint rays from the light.
void Backdrop(Canvas& c, Rgba light, Rgba dark, Vec2 centre) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // A corner radius of 0 makes this a plain rectangle over the full canvas.
  FillRoundRect(c, {0, 0}, {w, h}, 0, Radial(centre, std::max(w, h) * 0.8f, light, dark));
  for (int i = 0; i < 18; ++i) {
    // Rays start every 20 degrees and are 5 degrees wide. Their length, w + h, exceeds the
    // diagonal, so from a centre inside the picture their outer ends stay out of sight.
    const float a0 = 2 * kPi * static_cast<float>(i) / 18.0f;
    const float a1 = a0 + kPi / 36.0f;
    Path ray;
    ray.MoveTo(centre)
        .LineTo(centre + Vec2{std::cos(a0), std::sin(a0)} * (w + h))
        .LineTo(centre + Vec2{std::cos(a1), std::sin(a1)} * (w + h))
        .Close();
    Fill(c, ray, Radial(centre, w, Rgba::Hex(0xFFFFFF, 0.10f), Rgba::Hex(0xFFFFFF, 0.0f)));
  }
}

// Small sparkles scattered over the picture.
void Sparkles(Canvas& c, int count, unsigned seed) {
  unsigned s = seed;
  auto next = [&s] {
    // A linear congruential generator; unsigned wrap-around is part of it. The lowest 8 bits are
    // dropped below because they repeat with short periods.
    s = s * 1103515245u + 12345u;
    return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < count; ++i) {
    // Braces evaluate their items from left to right, so x takes the first number and y the
    // second. As function call arguments the order would be unspecified and the picture could
    // differ between compilers.
    const Vec2 p{next() * static_cast<float>(c.Width()), next() * static_cast<float>(c.Height())};
    const float r = 1.5f + next() * 3.5f;
    FillCircle(c, p, r * 3, Solid(Rgba::Hex(0xFFF3C4, 0.10f)), r * 3);
    FillCircle(c, p, r, Solid(Rgba::Hex(0xFFF8E0, 0.85f)));
  }
}

// Sizes are mostly shares of r, so the same code serves the poster's wheel (r = 276 at width 690)
// and the banner's (r = 52). Layers go from the rim inwards, and the ball comes last to lie on
// top.
void RouletteWheel(Canvas& c, Vec2 centre, float r) {
  FillCircle(c, centre + Vec2{0, r * 0.06f}, r * 1.04f, Solid(Rgba::Hex(0x000000, 0.45f)),
             r * 0.08f);
  FillCircle(
      c, centre, r,
      Linear(centre - Vec2{r, r}, Rgba::Hex(0x8B4A22), centre + Vec2{r, r}, Rgba::Hex(0x3E1C0A)));
  FillRing(c, centre, r * 0.90f, r * 0.94f,
           Linear(centre - Vec2{r, r}, kGold, centre + Vec2{r, r}, kGoldDeep));
  constexpr int kPockets = 37;
  for (int i = 0; i < kPockets; ++i) {
    // Subtracting a quarter turn starts pocket 0 at the top; the rest follow clockwise, each about
    // 9.7 degrees wide.
    const float a0 = 2 * kPi * static_cast<float>(i) / kPockets - kPi / 2;
    const float a1 = a0 + 2 * kPi / kPockets;
    // Pocket 0 is green, odd ones red and even ones black. With 36 coloured pockets that makes 18
    // of each, and the green one separates black 36 from red 1.
    const Rgba colour =
        i == 0 ? Rgba::Hex(0x11884A) : (i % 2 ? Rgba::Hex(0xC21E2E) : Rgba::Hex(0x151515));
    FillRing(c, centre, r * 0.58f, r * 0.90f, Solid(colour), a0, a1);
    const float mid = (a0 + a1) * 0.5f;
    const Vec2 dir{std::cos(a0), std::sin(a0)};
    // The constant part keeps the dividers visible on small wheels: about 1.2 pixels wide at r =
    // 52, 3 at r = 276.
    Stroke(c, {{centre + dir * (r * 0.58f), centre + dir * (r * 0.90f)}}, r * 0.008f + 0.8f,
           Solid(kGold));
    FillCircle(c, centre + Vec2{std::cos(mid), std::sin(mid)} * (r * 0.84f), r * 0.012f + 0.6f,
               Solid(Rgba::Hex(0xFFFFFF, 0.8f)));
  }
  FillRing(c, centre, r * 0.55f, r * 0.58f, Solid(kGold));
  FillCircle(c, centre, r * 0.55f,
             Radial(centre - Vec2{r * 0.15f, r * 0.15f}, r * 0.6f, Rgba::Hex(0xB06A32),
                    Rgba::Hex(0x4A230C)));
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 4 + kPi / 2 * static_cast<float>(i);
    Stroke(c, {{centre, centre + Vec2{std::cos(a), std::sin(a)} * (r * 0.42f)}}, r * 0.05f,
           Linear(centre, Rgba::Hex(0xFFE7A3), centre + Vec2{r, r} * 0.4f, kGoldDeep));
  }
  // The hub cap is painted after the spokes to cover the point where they meet.
  FillCircle(
      c, centre, r * 0.11f,
      Radial(centre - Vec2{r * 0.03f, r * 0.03f}, r * 0.12f, Rgba::Hex(0xFFF1C1), kGoldDeep));
  // The ball, resting in a pocket.
  const Vec2 ball = centre + Vec2{std::cos(-1.1f), std::sin(-1.1f)} * (r * 0.72f);
  FillCircle(c, ball + Vec2{1.5f, 2.5f}, r * 0.05f, Solid(Rgba::Hex(0x000000, 0.5f)), 3);
  FillCircle(c, ball, r * 0.045f,
             Radial(ball - Vec2{r * 0.015f, r * 0.015f}, r * 0.05f, Rgba::Hex(0xFFFFFF),
                    Rgba::Hex(0xB8B8C0)));
}

// Draws one chip picture repeatedly from the bottom up, so higher chips cover lower ones. The
// value picks the colours while the label is printed as given, so callers must keep the two in
// step. A shrink that divides 160 evenly keeps the placement exact.
void ChipStack(Canvas& c, Vec2 bottomCentre, int chips, int value, const char* label, int shrink) {
  const engine::Image chip = PaintChip(value, label);
  const int size = kChipSize / shrink;
  // Multiplying before dividing stops rounding from building up: at size 80 the fifth chip is
  // raised 4 * 80 / 9 = 35 pixels, not 4 * 8 = 32.
  for (int i = 0; i < chips; ++i)
    c.Draw(chip, static_cast<int>(bottomCentre.x) - size / 2,
           static_cast<int>(bottomCentre.y) - size - i * size / 9, shrink);
}

void Die(Canvas& c, Vec2 centre, float size, int face, Rgba body) {
  const Vec2 half{size * 0.5f, size * 0.5f};
  FillRoundRect(c, centre - half + Vec2{size * 0.05f, size * 0.08f},
                centre + half + Vec2{size * 0.05f, size * 0.08f}, size * 0.2f,
                Solid(Rgba::Hex(0x000000, 0.45f)), size * 0.08f);
  FillRoundRect(c, centre - half, centre + half, size * 0.2f,
                Linear(centre - half, body.Scaled(1.25f), centre + half, body.Scaled(0.7f)));
  FillRoundRect(
      c, centre - half * 0.86f, centre + half * 0.8f, size * 0.16f,
      Linear(centre - half, Rgba::Hex(0xFFFFFF, 0.25f), centre, Rgba::Hex(0xFFFFFF, 0.0f)));
  // Pips sit on a 3 x 3 grid with this spacing. The outer ones reach 0.26 + 0.085 = 0.345 of the
  // size from the centre, short of the edge at 0.5.
  const float q = size * 0.26f;
  std::vector<Vec2> pips;
  auto add = [&](float x, float y) { pips.push_back(centre + Vec2{x * q, y * q}); };
  // For faces 1 to 6 the conditions add up to the right count: 5 takes the centre and both
  // diagonal pairs, while 6 takes both pairs and the middle row but no centre.
  if (face % 2) add(0, 0);
  if (face >= 2) add(-1, -1), add(1, 1);
  if (face >= 4) add(1, -1), add(-1, 1);
  if (face == 6) add(-1, 0), add(1, 0);
  for (const Vec2 p : pips) FillCircle(c, p, size * 0.085f, Solid(Rgba::Hex(0xFFFFFF)));
}

}  // namespace

engine::Image PaintRoulettePoster(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Backdrop(c, Rgba::Hex(0xB3202F), Rgba::Hex(0x2A0508), {w * 0.5f, h * 0.42f});
  // The radius follows the width alone, so the height must be at least about 0.91 of the width for
  // the wheel's top to fit: 0.44 h against 0.40 w.
  RouletteWheel(c, {w * 0.5f, h * 0.44f}, w * 0.40f);
  ChipStack(c, {w * 0.14f, h * 0.97f}, 5, 1000, "1K", 2);
  ChipStack(c, {w * 0.86f, h * 0.97f}, 3, 5000, "5K", 2);
  Sparkles(c, 40, 7);
  return c.ToImage();
}

engine::Image PaintPokerPoster(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Backdrop(c, Rgba::Hex(0x138A8A), Rgba::Hex(0x031A22), {w * 0.5f, h * 0.40f});
  // A royal flush, stepped like a hand held up to the light.
  const int ranks[] = {10, 11, 12, 13, 1};
  for (int i = 0; i < 5; ++i) {
    const engine::Image card = PaintCardFace(Suit::Spades, ranks[i]);
    // At width 690 the cards start at x = 105, 185, 265, 345 and 425. Each covers the previous one
    // except for an 80-pixel strip on its left, and the ace, drawn last, shows in full.
    const int x = static_cast<int>(w * 0.5f) - kCardWidth + i * kCardWidth * 2 / 5 - kCardWidth / 5;
    // Even cards hang 18 pixels lower and each step climbs 6. At height 780 the tops are at 158,
    // 134, 146, 122 and 134.
    const int y = static_cast<int>(h * 0.18f) + (i % 2 ? 0 : 18) - i * 6;
    FillRoundRect(
        c, Vec2{static_cast<float>(x) + 8, static_cast<float>(y) + 12},
        Vec2{static_cast<float>(x + kCardWidth) + 8, static_cast<float>(y + kCardHeight) + 12}, 18,
        Solid(Rgba::Hex(0x000000, 0.35f)), 10);
    c.Draw(card, x, y);
  }
  ChipStack(c, {w * 0.22f, h * 0.96f}, 6, 500, "500", 2);
  ChipStack(c, {w * 0.5f, h * 0.98f}, 4, 100000, "100K", 2);
  ChipStack(c, {w * 0.78f, h * 0.96f}, 5, 25000, "25K", 2);
  Sparkles(c, 36, 11);
  return c.ToImage();
}

engine::Image PaintDicePoster(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Backdrop(c, Rgba::Hex(0x6A2FB8), Rgba::Hex(0x12052A), {w * 0.5f, h * 0.42f});
  Die(c, {w * 0.36f, h * 0.42f}, w * 0.34f, 6, Rgba::Hex(0xD2283C));
  // Painted second to stand in front: at width 690 it starts at x = 352, while the first die ends
  // near 366.
  Die(c, {w * 0.66f, h * 0.52f}, w * 0.30f, 5, Rgba::Hex(0xD2283C));
  ChipStack(c, {w * 0.18f, h * 0.97f}, 4, 10000, "10K", 2);
  ChipStack(c, {w * 0.82f, h * 0.97f}, 6, 50, "50", 2);
  Sparkles(c, 44, 23);
  return c.ToImage();
}

engine::Image PaintHouseBanner(int game) {
  Canvas c(224, 120);
  const Rgba light[] = {Rgba::Hex(0xB3202F), Rgba::Hex(0x138A8A), Rgba::Hex(0x6A2FB8)};
  const Rgba dark[] = {Rgba::Hex(0x2A0508), Rgba::Hex(0x031A22), Rgba::Hex(0x12052A)};
  // The game indexes both colour tables, so it must be 0, 1 or 2: roulette, poker or dice. The
  // branches below follow the same order.
  Backdrop(c, light[game], dark[game], {112, 60});
  if (game == 0) {
    RouletteWheel(c, {112, 60}, 52);
  } else if (game == 1) {
    const engine::Image ace = PaintCardFace(Suit::Spades, 1),
                        king = PaintCardFace(Suit::Hearts, 13);
    c.Draw(king, 60, 14, 3);
    // Shrunk by 3, a card is about 66 pixels wide. The king spans x 60 to 126, so the ace at 98
    // overlaps it and has to be drawn later.
    c.Draw(ace, 98, 10, 3);
  } else {
    Die(c, {92, 56}, 58, 6, Rgba::Hex(0xD2283C));
    Die(c, {142, 66}, 50, 3, Rgba::Hex(0xD2283C));
  }
  return c.ToImage();
}

engine::Image PaintChipsIcon() {
  Canvas c(160, 160);
  ChipStack(c, {58, 150}, 4, 1000, "1K", 2);
  // Drawn later, this stack stands in front of the first where they share x 64 to 98.
  ChipStack(c, {104, 154}, 6, 10000, "10K", 2);
  return c.ToImage();
}

engine::Image PaintNoAdsIcon() {
  Canvas c(160, 160);
  const Vec2 centre{80, 80};
  // A screen with a play mark, struck through.
  FillRoundRect(c, {30, 44}, {130, 112}, 10,
                Linear({30, 44}, Rgba::Hex(0xF4F6FA), {130, 112}, Rgba::Hex(0xC9CFDA)));
  Path play;
  play.Polygon({{70, 62}, {70, 94}, {96, 78}});
  Fill(c, play, Rgba::Hex(0x2A6FD6));
  FillRing(c, centre, 58, 70, Solid(Rgba::Hex(0xE23B3B)));
  // Half the bar, pointing to the upper right. Its length of 64 is the middle of the ring's 58 to
  // 70, so the ends vanish into the ring, and the bar's width of 12 matches the ring's.
  const Vec2 d = Vec2{1, -1} * (64.0f / std::sqrt(2.0f));
  Stroke(c, {{centre - d, centre + d}}, 12, Solid(Rgba::Hex(0xE23B3B)));
  return c.ToImage();
}

void RegisterHouseAds() {
  // Painters are registered, not finished pictures. Lambdas supply the fixed size or game number;
  // the two icon painters take no arguments and are passed as they are.
  engine::Pictures::Register("Ads/HouseRoulette", [] { return PaintRoulettePoster(690, 780); });
  engine::Pictures::Register("Ads/HousePoker", [] { return PaintPokerPoster(690, 780); });
  engine::Pictures::Register("Ads/HouseDice", [] { return PaintDicePoster(690, 780); });
  engine::Pictures::Register("Ads/BannerRoulette", [] { return PaintHouseBanner(0); });
  engine::Pictures::Register("Ads/BannerPoker", [] { return PaintHouseBanner(1); });
  engine::Pictures::Register("Ads/BannerDice", [] { return PaintHouseBanner(2); });
  engine::Pictures::Register("Store/Chips", PaintChipsIcon);
  engine::Pictures::Register("Store/NoAds", PaintNoAdsIcon);
}

}  // namespace art
