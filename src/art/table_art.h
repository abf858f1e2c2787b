// Registers every picture and sound of the table under the names the game loads them by, and
// composes a preview sheet of all of them for people to look at.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/canvas.h"
#include "engine/io/image.h"

namespace art {

// Everything below: cards, chips, felts, interface pictures, avatars and sounds.
void RegisterTableArt();
void RegisterCards();
void RegisterChips();
void RegisterFelts();
void RegisterInterfacePictures();
// The built-in avatars, "Avatars/<name>" in avatar index order (art/avatars.h).
void RegisterAvatars();
void RegisterSounds();

// suit 0 clubs, 1 hearts, 2 spades, 3 diamonds; rank 1..13: "Cards/Cards_hearts_1".
std::string CardPictureName(int suit, int rank);
// The same face in the four-colour deck: "Cards/FourColour/Cards_hearts_1".
std::string FourColourCardPictureName(int suit, int rank);
inline constexpr const char* kCardBackPicture = "Cards/Cards_closed";

struct ChipDenomination {
  int value;
  const char* label;
};
// The fourteen chips in ascending order, with their printed labels.
std::span<const ChipDenomination> ChipDenominations();
// "Chips/Chips_" + label.
std::string ChipPictureName(std::string_view label);

struct FeltTheme {
  const char* name;  // theme name, also the picture's: "Tables/" + name
  Rgba colour;
};
// In theme index order: Green, Red, Blue, Pink, Orange, Purple.
std::span<const FeltTheme> FeltThemes();
// The even tone at the edges of the table felt of that picture name (see felts.h), which a
// screen wider than the felt shows beyond it; nothing for a picture that is no felt.
std::optional<engine::Color> FeltEdgeColour(std::string_view feltPicture);
// "Tables/<name>" for a theme index; the first theme's for an index outside the list.
std::string FeltPictureName(int themeIndex);

inline constexpr const char* kPanelPicture = "UI/Panel";
inline constexpr const char* kButtonPicture = "UI/Button";
inline constexpr const char* kBubblePicture = "UI/Bubble";
inline constexpr const char* kShoePicture = "UI/Shoe";
inline constexpr const char* kAvatarPicture = "UI/Avatar";

inline constexpr const char* kDealSound = "Sounds/Deal";
inline constexpr const char* kChipSound = "Sounds/Chip";
inline constexpr const char* kWinSound = "Sounds/Win";
inline constexpr const char* kLoseSound = "Sounds/Lose";
inline constexpr const char* kBlackjackSound = "Sounds/Blackjack";
inline constexpr const char* kButtonSound = "Sounds/Button";

// Every name RegisterTableArt registers.
std::vector<std::string> TablePictureNames();
std::vector<std::string> TableSoundNames();

// All cards, chips, felts, interface pictures and avatars on one sheet (painted directly, so it
// works with or without registration).
engine::Image PaintPreviewSheet();
// Writes the sheet as PNG; false when encoding or writing fails.
bool WritePreviewSheet(const std::string& path);

}  // namespace art
