/*
 * Paints the menu's pictures in code and registers each painter under a name, along with the
 * lounge loop. Every painter draws on its own Canvas in back-to-front order, shadows and fills
 * before outlines, and returns the result as an image. Registration and the list of picture names
 * go through the same icon table, theme list and name helpers, so an icon or felt gets the same
 * name in both. Shapes meant for tinting stay white, grey or dark, while the gold and felt colours
 * are painted in.
 */
#include "art/menu_art.h"

#include <cmath>
#include <numbers>

#include "art/canvas.h"
#include "art/cards.h"
#include "art/chips.h"
#include "art/felts.h"
#include "art/glyphs.h"
#include "art/lounge_music.h"
#include "art/table_art.h"
#include "engine/core/audio.h"
#include "engine/io/pictures.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kGoldLight = Rgba::Hex(0xF3D98B);
constexpr Rgba kGoldDark = Rgba::Hex(0xA47A28);
constexpr Rgba kWhite = Rgba::Hex(0xFFFFFF);

// The painters below place many shapes by literal pixel positions that assume these sizes, so
// changing a size here means moving those shapes too.
constexpr int kCardW = 300, kCardH = 400;
constexpr int kIconSize = 96;
constexpr int kChoiceW = 250, kChoiceH = 180;
constexpr int kMenuFeltW = 270, kMenuFeltH = 170;

// Drives both the registration and the name list. An icon left out here would still get a name
// from MenuIconName, but no picture would be registered under it.
constexpr MenuIcon kAllIcons[] = {MenuIcon::Gear,    MenuIcon::Cart,     MenuIcon::Video,
                                  MenuIcon::Share,   MenuIcon::Star,     MenuIcon::Mail,
                                  MenuIcon::SoundOn, MenuIcon::SoundOff, MenuIcon::Plus,
                                  MenuIcon::Back,    MenuIcon::Person};

// The word becomes the last part of the registered picture name, so changing one renames the
// picture. A value outside the enum ends up as the gear.
const char* IconWord(MenuIcon icon) {
  switch (icon) {
    case MenuIcon::Gear: return "Gear";
    case MenuIcon::Cart: return "Cart";
    case MenuIcon::Video: return "Video";
    case MenuIcon::Share: return "Share";
    case MenuIcon::Star: return "Star";
    case MenuIcon::Mail: return "Mail";
    case MenuIcon::SoundOn: return "SoundOn";
    case MenuIcon::SoundOff: return "SoundOff";
    case MenuIcon::Plus: return "Plus";
    case MenuIcon::Back: return "Back";
    case MenuIcon::Person: return "Person";
  }
  return "Gear";
}

// The body shared by both sound icons. It ends at x = 52, which leaves the right side free for the
// waves or the cross.
void Speaker(Canvas& c, const Paint& white) {
  Path body;
  body.Polygon({{18, 38}, {34, 38}, {52, 20}, {52, 76}, {34, 58}, {18, 58}});
  Fill(c, body, white);
}

void PaintIconShape(Canvas& c, MenuIcon icon) {
  const Paint white = Solid(kWhite);
  const Vec2 m{kIconSize / 2.0f, kIconSize / 2.0f};
  switch (icon) {
    case MenuIcon::Gear: {
      for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart: d points outward and n across the tooth. Each narrows
        // from 18 pixels wide at radius 30 to 13 at radius 42, and the ring drawn afterwards
        // reaches radius 34, so it overlaps the roots and leaves no gap.
        const float a = static_cast<float>(i) * kPi / 4;
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        const Vec2 o = m + d * 30.0f, t = m + d * 42.0f;
        Path tooth;
        tooth.Polygon({o + n * 9.0f, t + n * 6.5f, t - n * 6.5f, o - n * 9.0f});
        Fill(c, tooth, white);
      }
      FillRing(c, m, 13, 34, white);
      break;
    }
    case MenuIcon::Cart: {
      Stroke(c, {{{10, 22}, {24, 22}, {34, 62}, {76, 62}, {84, 34}, {28, 34}}}, 7, white);
      FillCircle(c, {40, 76}, 7, white);
      FillCircle(c, {70, 76}, 7, white);
      break;
    }
    case MenuIcon::Video: {
      FillRoundRect(c, {10, 22}, {86, 74}, 12, white);
      Path play;
      play.Polygon({{40, 34}, {62, 48}, {40, 62}});
      // Dark, so that a tint leaves it in shade.
      Fill(c, play, Rgba::Hex(0x303030));
      break;
    }
    case MenuIcon::Share: {
      const Vec2 a{70, 24}, b{26, 48}, d{70, 72};
      Stroke(c, {{a, b, d}}, 6, white);
      for (Vec2 p : {a, b, d}) FillCircle(c, p, 12, white);
      break;
    }
    case MenuIcon::Star: Fill(c, Path().Star(m + Vec2{0, 3}, 42, 18), white); break;
    case MenuIcon::Mail: {
      FillRoundRect(c, {10, 24}, {86, 72}, 8, white);
      Stroke(c, {{{14, 28}, {48, 54}, {82, 28}}}, 5, Solid(Rgba::Hex(0x303030)));
      break;
    }
    case MenuIcon::SoundOn: {
      Speaker(c, white);
      // Both waves are arcs of 60 degrees to either side of the horizontal, centred on the
      // speaker's mouth at (52, 48). The outer one reaches x = 84, inside the 96 pixel canvas.
      FillRing(c, {52, 48}, 14, 20, white, -kPi / 3, kPi / 3);
      FillRing(c, {52, 48}, 26, 32, white, -kPi / 3, kPi / 3);
      break;
    }
    case MenuIcon::SoundOff: {
      Speaker(c, white);
      Stroke(c, {{{62, 34}, {84, 62}}, {{84, 34}, {62, 62}}}, 7, white);
      break;
    }
    case MenuIcon::Plus: {
      FillRoundRect(c, {40, 14}, {56, 82}, 6, white);
      FillRoundRect(c, {14, 40}, {82, 56}, 6, white);
      break;
    }
    case MenuIcon::Back: {
      Stroke(c, {{{56, 18}, {26, 48}, {56, 78}}}, 11, white);
      Stroke(c, {{{28, 48}, {80, 48}}}, 11, white);
      break;
    }
    case MenuIcon::Person: {
      FillCircle(c, {48, 32}, 18, white);
      Path body;
      body.MoveTo({14, 86}).CubicTo({14, 52}, {82, 52}, {82, 86}).Close();
      Fill(c, body, white);
      break;
    }
  }
}

// A felt cut for the table cards: the middle of the table at half size.
engine::Image PaintMenuFelt(int themeIndex) {
  Canvas c(kMenuFeltW, kMenuFeltH);
  const auto themes = FeltThemes();
  // An index out of range, negative ones included, falls back to theme 0, the same rule as in
  // MenuFeltName, so name and picture agree. The theme list must not be empty.
  const std::size_t i = themeIndex >= 0 && static_cast<std::size_t>(themeIndex) < themes.size()
                            ? static_cast<std::size_t>(themeIndex)
                            : 0;
  Canvas felt(kMenuFeltW, kMenuFeltH);
  // The negative offset pushes the upper part of the painted felt above the canvas, so the cut
  // comes from further down the table.
  felt.Draw(PaintFelt(themes[i].colour), 0, -200, 2);
  // Round the corners by drawing the cut through a rounded coverage.
  FillCoverage(
      c, 0, 0, kMenuFeltW, kMenuFeltH,
      [](float x, float y) {
        // Turns the distance from the rounded edge into soft coverage: 1 from half a pixel inside,
        // 0.5 on the edge, 0 from half a pixel outside. The gold outline below follows the same
        // rectangle and covers this edge.
        return Clamp01(
            0.5f - RoundRectDistance({x, y}, {1, 1}, {kMenuFeltW - 1.0f, kMenuFeltH - 1.0f}, 18));
      },
      [&felt](float x, float y) { return felt.At(static_cast<int>(x), static_cast<int>(y)); });
  StrokeRoundRect(c, {1, 1}, {kMenuFeltW - 1.0f, kMenuFeltH - 1.0f}, 18, 3,
                  Linear({0, 0}, kGoldLight, {0, kMenuFeltH}, kGoldDark));
  return c.ToImage();
}

// Copying the name into a string makes the comparisons below go by text rather than by pointer.
// Any name other than the first two gets the private match picture.
engine::Image PaintChoice(const char* which) {
  Canvas c(kChoiceW, kChoiceH);
  const std::string name = which;
  const Vec2 m{kChoiceW / 2.0f, kChoiceH / 2.0f};
  // A soft glow behind every illustration.
  FillCircle(c, m, 86, Radial(m, 86, kGoldLight.WithAlpha(0.35f), kGoldLight.WithAlpha(0.0f)));
  if (name == kChoiceQuickPlay) {
    c.Draw(PaintCardFace(Suit::Hearts, 13), 44, 22, 2);
    c.Draw(PaintCardFace(Suit::Spades, 1), 112, 34, 2);
    c.Draw(PaintChip(1000, "1K"), 18, 104, 2);
    c.Draw(PaintChip(500, "500"), 168, 110, 3);
  } else if (name == kChoiceTables) {
    const Vec2 o{m.x, m.y + 8};
    FillCircle(c, o + Vec2{0, 6}, 70, Solid(Rgba::Hex(0x000000, 0.35f)), 10);
    Path oval;
    oval.Ellipse(o, 112, 62);
    Fill(c, oval, Radial(o, 110, Rgba::Hex(0x2D8A4E), Rgba::Hex(0x12502A)));
    Path rim;
    rim.Ellipse(o, 112, 62);
    Stroke(c, rim, 8, Rgba::Hex(0x5A3418));
    Stroke(c, rim, 2.5f, kGoldLight);
    // Three stacks at x = 58, 110 and 162, with 3, 2 and 3 chips. Each stack is drawn from the
    // bottom up, at y = 78, 69 and 60, so that a higher chip covers the one beneath.
    for (int k = 0; k < 3; ++k) {
      const int x = 58 + k * 52;
      for (int s = 0; s < 3 - (k % 2); ++s)
        c.Draw(PaintChip(k == 1 ? 2000 : 200, k == 1 ? "2K" : "200"), x, 78 - s * 9, 3);
    }
  } else {
    c.Draw(PaintCardBack(), 40, 26, 2);
    c.Draw(PaintCardBack(), 96, 18, 2);
    // A padlock over the cards: the match is by invitation.
    const Vec2 l{170, 112};
    // With y growing downwards, the angles from pi to two pi give the upper half of the ring. Its
    // ends lie 2 pixels below the top of the lock's body, which is drawn next and hides them.
    FillRing(c, l + Vec2{0, -18}, 14, 22, Solid(kGoldLight), kPi, 2 * kPi);
    FillRoundRect(c, l + Vec2{-28, -20}, l + Vec2{28, 26}, 8,
                  Linear({0, l.y - 20}, kGoldLight, {0, l.y + 26}, kGoldDark));
    FillCircle(c, l + Vec2{0, 0}, 6, Solid(Rgba::Hex(0x3A2A10)));
    FillRoundRect(c, l + Vec2{-2.5f, 0}, l + Vec2{2.5f, 14}, 2, Solid(Rgba::Hex(0x3A2A10)));
  }
  return c.ToImage();
}

// A repeatable pseudo-random value from 0 to 1 for a pixel. The unsigned arithmetic wraps by
// design, and the same position gives the same grain at each painting.
float Hash(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 2246822519u + static_cast<std::uint32_t>(y) * 3266489917u;
  h = (h ^ (h >> 15)) * 668265263u;
  return static_cast<float>((h ^ (h >> 13)) & 0xffff) / 65535.0f;
}

}  // namespace

std::string MenuIconName(MenuIcon icon) {
  return std::string("Menu/Icon/") + IconWord(icon);
}

// Theme names must differ from each other, or two felts would share one picture name.
std::string MenuFeltName(int themeIndex) {
  const auto themes = FeltThemes();
  const std::size_t i = themeIndex >= 0 && static_cast<std::size_t>(themeIndex) < themes.size()
                            ? static_cast<std::size_t>(themeIndex)
                            : 0;
  return std::string("Menu/Felt/") + themes[i].name;
}

engine::Image PaintMenuBackground() {
  constexpr int w = 540, h = 960;
  Canvas c(w, h);
  const Rgba top = Rgba::Hex(0x0C1533), bottom = Rgba::Hex(0x3B0C22);
  const Vec2 glow{270, 420};
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const float x = px + 0.5f, y = py + 0.5f;
      Rgba base = Mix(top, bottom, Smooth(0, 1, y / h));
      // Shrinking the vertical distance stretches the glow into an upright ellipse: it fades out
      // 420 pixels to the side but 525 above and below.
      const float d = Vec2{x - glow.x, (y - glow.y) * 0.8f}.Length();
      base = Mix(base, Rgba::Hex(0x7A2A44), 0.45f * (1 - Smooth(0, 420, d)));
      // A faint diamond lattice, like the pattern of a casino carpet.
      const float u = (x + y) / 54.0f, v = (x - y) / 54.0f;
      // Lattice lines run where x + y or x - y is a multiple of 54, which makes diamonds 54 pixels
      // across. lu and lv are the distances to the nearest line, from 0 to 0.5 of a cell.
      const float lu = std::abs(u - std::round(u)), lv = std::abs(v - std::round(v));
      // Multiplying by 54 undoes the scaling, and a line fades out within 1.2 units. On x + y =
      // 540 the strength is 1; at 541, away from the other set of lines, it is about 0.17.
      const float line = Clamp01(1.0f - std::min(lu, lv) * 54.0f / 1.2f);
      base = Mix(base, kGoldLight, 0.06f * line);
      // Grain varies the brightness by up to 1.5 percent either way. It comes last so that it
      // covers gradient, glow and lattice alike.
      base = base.Scaled(0.985f + 0.03f * Hash(px, py));
      c.Put(px, py, base);
    }
  return c.ToImage();
}

engine::Image PaintMenuCard() {
  Canvas c(kCardW, kCardH);
  // The margin is wider at the bottom because the shadow is the same shape moved 6 pixels down.
  const Vec2 min{6, 4}, max{kCardW - 6.0f, kCardH - 10.0f};
  FillRoundRect(c, min + Vec2{0, 6}, max + Vec2{0, 6}, 28, Solid(Rgba::Hex(0x000000, 0.5f)), 9);
  FillRoundRect(c, min, max, 26,
                Linear({0, min.y}, Rgba::Hex(0xF2F2F2), {0, max.y}, Rgba::Hex(0x8E8E8E)));
  // Gloss on the upper third and a fine inner frame.
  FillRoundRect(c, min + Vec2{10, 6}, {max.x - 10, min.y + kCardH * 0.3f}, 20,
                Linear({0, min.y}, kWhite.WithAlpha(0.45f), {0, min.y + kCardH * 0.3f},
                       kWhite.WithAlpha(0.0f)));
  // The frames go over the gloss, whose gradient reaches zero alpha exactly at its lower edge and
  // so shows no border there.
  StrokeRoundRect(c, min, max, 26, 3, Solid(Rgba::Hex(0xFFFFFF, 0.9f)));
  StrokeRoundRect(c, min + Vec2{10, 10}, max - Vec2{10, 10}, 18, 1.5f,
                  Solid(Rgba::Hex(0xFFFFFF, 0.55f)));
  return c.ToImage();
}

engine::Image PaintMenuIcon(MenuIcon icon) {
  Canvas c(kIconSize, kIconSize);
  PaintIconShape(c, icon);
  return c.ToImage();
}

void RegisterMenuArt() {
  engine::Sounds::Register(kLoungeMusic, SynthLoungeLoop);
  engine::Pictures::Register(kMenuBackground, PaintMenuBackground);
  engine::Pictures::Register(kMenuCard, PaintMenuCard);
  engine::Pictures::Register(kMenuRound, [] {
    Canvas c(kIconSize, kIconSize);
    const Vec2 m{kIconSize / 2.0f, kIconSize / 2.0f};
    FillCircle(c, m + Vec2{0, 3}, 44, Solid(Rgba::Hex(0x000000, 0.45f)), 4);
    // The gradient runs from 4 to 92, exactly the top and bottom of a disc of radius 44 centred at
    // 48.
    FillCircle(c, m, 44, Linear({0, 4}, Rgba::Hex(0xFFFFFF), {0, 92}, Rgba::Hex(0x9A9A9A)));
    FillRing(c, m, 40, 44, Solid(Rgba::Hex(0xFFFFFF, 0.9f)));
    return c.ToImage();
  });
  engine::Pictures::Register(kMenuStar, [] {
    Canvas c(64, 64);
    Fill(c, Path().Star({32, 34}, 30, 14), Rgba::Hex(0x000000, 0.35f));
    Fill(c, Path().Star({32, 32}, 30, 14), Linear({0, 2}, kGoldLight, {0, 62}, kGoldDark));
    return c.ToImage();
  });
  engine::Pictures::Register(kMenuPill, [] {
    Canvas c(200, 48);
    // The radius of 22 is half the capsule's height of 44, which makes its ends full half circles.
    FillRoundRect(c, {2, 2}, {198, 46}, 22, Solid(Rgba::Hex(0x05080F, 0.78f)));
    StrokeRoundRect(c, {2, 2}, {198, 46}, 22, 2, Linear({0, 2}, kGoldLight, {0, 46}, kGoldDark));
    return c.ToImage();
  });
  // The painters capture by value because they outlive the loop variable. The captured pointer
  // stays valid since it refers to a string literal.
  for (const char* choice : {kChoiceQuickPlay, kChoiceTables, kChoicePrivate})
    engine::Pictures::Register(choice, [choice] { return PaintChoice(choice); });
  for (MenuIcon icon : kAllIcons)
    engine::Pictures::Register(MenuIconName(icon), [icon] { return PaintMenuIcon(icon); });
  // The name is fixed now, but the painter looks its theme up by index when it runs, so the order
  // of the themes must not change in between.
  for (std::size_t i = 0; i < FeltThemes().size(); ++i)
    engine::Pictures::Register(MenuFeltName(static_cast<int>(i)),
                               [i] { return PaintMenuFelt(static_cast<int>(i)); });
}

std::vector<std::string> MenuPictureNames() {
  // These eight fixed names are written out by hand and have to be kept in step with
  // RegisterMenuArt. The music is left out, being a sound and not a picture.
  std::vector<std::string> names = {kMenuBackground, kMenuCard,     kMenuRound,
                                    kMenuStar,       kMenuPill,     kChoiceQuickPlay,
                                    kChoiceTables,   kChoicePrivate};
  for (MenuIcon icon : kAllIcons) names.push_back(MenuIconName(icon));
  for (std::size_t i = 0; i < FeltThemes().size(); ++i)
    names.push_back(MenuFeltName(static_cast<int>(i)));
  return names;
}

}  // namespace art
