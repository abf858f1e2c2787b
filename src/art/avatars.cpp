/*
 * Holds the table of avatars and paints each as a round badge. An index into the table gives a
 * picture name, and the style at that index gives PaintAvatarBadge its emblem and ground colour.
 * The badge is built up on a Canvas from back to front, with DrawEmblem called twice, once for the
 * shadow and once for the emblem itself.
 */
#include "art/avatars.h"

#include <array>

#include "art/glyphs.h"

namespace art {

namespace {

// The count is part of the type: raising it without adding an entry would leave a style with a
// null name.
constexpr std::array<AvatarStyle, 8> kAvatars = {{
    {"Spade", AvatarEmblem::Spade, Rgba::Hex(0x3B5B86)},
    {"Heart", AvatarEmblem::Heart, Rgba::Hex(0xA3263A)},
    {"Club", AvatarEmblem::Club, Rgba::Hex(0x25714A)},
    {"Diamond", AvatarEmblem::Diamond, Rgba::Hex(0xC0672A)},
    {"Crown", AvatarEmblem::Crown, Rgba::Hex(0x5B3488)},
    {"Star", AvatarEmblem::Star, Rgba::Hex(0x1F7A80)},
    {"Seven", AvatarEmblem::Seven, Rgba::Hex(0x7A2230)},
    {"Ace", AvatarEmblem::Ace, Rgba::Hex(0x2E3440)},
}};

constexpr Rgba kCream = Rgba::Hex(0xFAF4E4);
constexpr Rgba kGoldLight = Rgba::Hex(0xF1D58A);
constexpr Rgba kGoldDark = Rgba::Hex(0xA9812F);

// Seven corners: two at the base, three tips and the two notches between them. The outer tips lie
// 34 pixels to each side.
Path CrownPath(Vec2 centre) {
  const float w = 30, top = centre.y - 22, base = centre.y + 18;
  Path p;
  p.Polygon({{centre.x - w, base},
             {centre.x - w - 4, top + 8},
             {centre.x - w * 0.45f, centre.y - 2},
             {centre.x, top - 2},
             {centre.x + w * 0.45f, centre.y - 2},
             {centre.x + w + 4, top + 8},
             {centre.x + w, base}});
  return p;
}

// Sizes and offsets are pixels chosen for the 128-pixel badge and do not scale with the canvas.
void DrawEmblem(Canvas& c, AvatarEmblem emblem, Vec2 centre, const Paint& paint) {
  switch (emblem) {
    case AvatarEmblem::Spade: DrawSuit(c, Suit::Spades, centre, 62, paint); break;
    case AvatarEmblem::Heart: DrawSuit(c, Suit::Hearts, centre, 58, paint); break;
    case AvatarEmblem::Club: DrawSuit(c, Suit::Clubs, centre, 62, paint); break;
    case AvatarEmblem::Diamond: DrawSuit(c, Suit::Diamonds, centre, 64, paint); break;
    case AvatarEmblem::Crown: {
      Fill(c, CrownPath(centre + Vec2{0, 2}), paint);
      // The band and the jewels on the points.
      FillRoundRect(c, centre + Vec2{-31, 22}, centre + Vec2{31, 30}, 3, paint);
      // The jewels sit two pixels above the tips: the crown is drawn 2 lower, which puts its
      // middle tip at -22 and the outer ones at -12.
      for (float dx : {-34.0f, 0.0f, 34.0f})
        FillCircle(c, centre + Vec2{dx, dx == 0 ? -24.0f : -14.0f}, 5, paint);
      break;
    }
    // A star reaches 36 up but only about 29 down, so moving it down by 3 centres it by eye.
    case AvatarEmblem::Star: Fill(c, Path().Star(centre + Vec2{0, 3}, 36, 15), paint); break;
    case AvatarEmblem::Seven: DrawText(c, "7", centre, {46, 0.2f, 1.0f, 0.1f}, paint); break;
    case AvatarEmblem::Ace: DrawText(c, "A", centre, {46, 0.2f, 1.0f, 0.1f}, paint); break;
  }
}

}  // namespace

std::span<const AvatarStyle> AvatarStyles() {
  return kAvatars;
}

std::string AvatarPictureName(int avatarIndex) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (avatarIndex < 0 || static_cast<std::size_t>(avatarIndex) >= kAvatars.size()) return {};
  return std::string("Avatars/") + kAvatars[avatarIndex].name;
}

engine::Image PaintAvatarBadge(const AvatarStyle& style) {
  Canvas c(kAvatarBadgeSize, kAvatarBadgeSize);
  const Vec2 centre{kAvatarBadgeSize / 2.0f, kAvatarBadgeSize / 2.0f};
  // With r = 60 the shadow, 2 lower and fading out 2 beyond its radius, ends exactly at the
  // picture's bottom edge: 64 + 2 + 62 = 128.
  const float r = kAvatarBadgeSize / 2.0f - 4.0f;
  FillCircle(c, centre + Vec2{0, 2}, r, Solid(Rgba::Hex(0x000000, 0.35f)), 4);
  // Lit from above: a lighter top shading into the badge colour.
  FillCircle(c, centre, r,
             Radial(centre + Vec2{0, -r * 0.45f}, r * 1.5f, style.ground.Scaled(1.45f),
                    style.ground.Scaled(0.7f)));
  FillRing(c, centre, r - 11, r - 9.5f, Solid(kGoldLight.WithAlpha(0.45f)));
  // Emblem with a soft drop shadow.
  DrawEmblem(c, style.emblem, centre + Vec2{1.5f, 2.5f}, Solid(Rgba::Hex(0x000000, 0.3f)));
  DrawEmblem(c, style.emblem, centre,
             Linear({0, centre.y - 30}, kCream, {0, centre.y + 30}, kCream.Scaled(0.86f)));
  // The rim is painted last, over the outer 4.5 pixels of the ground.
  FillRing(c, centre, r - 4.5f, r,
           Linear({0, centre.y - r}, kGoldLight, {0, centre.y + r}, kGoldDark));
  return c.ToImage();
}

}  // namespace art
