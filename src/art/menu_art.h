// The menu's pictures: the lobby background, the choice cards and their illustrations, the
// table card felts, round buttons, icons and the level star, registered by name.
#pragma once

#include <string>
#include <vector>

#include "engine/io/image.h"

namespace art {

inline constexpr const char* kMenuBackground = "Menu/Background";
inline constexpr const char* kMenuCard = "Menu/Card";    // white and greys: tinted per card
inline constexpr const char* kMenuRound = "Menu/Round";  // round button base, tintable
inline constexpr const char* kMenuStar = "Menu/Star";
inline constexpr const char* kMenuPill = "Menu/Pill";  // dark capsule behind counters
inline constexpr const char* kMenuMusic = "Sounds/MenuMusic";

// The three choices of the menu row.
inline constexpr const char* kChoiceQuickPlay = "Menu/Choice/QuickPlay";
inline constexpr const char* kChoiceTables = "Menu/Choice/Tables";
inline constexpr const char* kChoicePrivate = "Menu/Choice/Private";

// Icons drawn in white on transparent, for tinting: "Menu/Icon/" + name.
enum class MenuIcon { Gear, Cart, Video, Share, Star, Mail, SoundOn, SoundOff, Plus, Back, Person };
std::string MenuIconName(MenuIcon icon);

// A landscape cut of a theme's felt for the table cards and the theme previews.
std::string MenuFeltName(int themeIndex);

void RegisterMenuArt();
std::vector<std::string> MenuPictureNames();

engine::Image PaintMenuBackground();
engine::Image PaintMenuCard();
engine::Image PaintMenuIcon(MenuIcon icon);

}  // namespace art
