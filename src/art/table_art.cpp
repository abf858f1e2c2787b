/*
 * Composes the picture names of the table, hands each one to the engine with the function that
 * paints it, and draws the same art onto one preview sheet. The suit words and the chip and felt
 * tables are shared: registration, the name lists and the sheet all loop over chips and felts, so
 * an entry added there reaches all three. Single pictures and sounds are instead written out by
 * hand in both the registering and the listing functions. The sheet calls the painters directly
 * and does not depend on the engine's registry.
 */
#include "art/table_art.h"

#include <array>

#include "art/avatars.h"
#include "art/cards.h"
#include "art/chips.h"
#include "art/felts.h"
#include "art/sounds.h"
#include "engine/core/audio.h"
#include "engine/io/pictures.h"

namespace art {

namespace {

// The index is the suit number, which is also cast straight to Suit when a face is painted, so
// reordering the words would put one suit's face under another's name.
constexpr const char* kSuitWords[] = {"clubs", "hearts", "spades", "diamonds"};

// A label goes to the painter and into the picture name, so labels must stay unique: 1000 is
// registered as "Chips/Chips_1K". The length is written out; removing a row without lowering it
// would leave a last entry with a null label.
constexpr std::array<ChipDenomination, 14> kChips = {{{5, "5"},
                                                      {50, "50"},
                                                      {200, "200"},
                                                      {500, "500"},
                                                      {1000, "1K"},
                                                      {2000, "2K"},
                                                      {10000, "10K"},
                                                      {50000, "50K"},
                                                      {100000, "100K"},
                                                      {200000, "200K"},
                                                      {500000, "500K"},
                                                      {1000000, "1M"},
                                                      {2000000, "2M"},
                                                      {10000000, "10M"}}};

// The position is the theme index, and the first entry doubles as the fallback of FeltPictureName.
constexpr std::array<FeltTheme, 6> kFelts = {{{"Green", Rgba::Hex(0x1D6B3A)},
                                              {"Red", Rgba::Hex(0x8C1D24)},
                                              {"Blue", Rgba::Hex(0x1B4A8A)},
                                              {"Pink", Rgba::Hex(0xA8416F)},
                                              {"Orange", Rgba::Hex(0xB9601C)},
                                              {"Purple", Rgba::Hex(0x55297A)}}};

}  // namespace

// A suit outside 0 to 3 gives an empty name, since it would index past the words. The rank is
// appended as given, so (1, 12) becomes "Cards/Cards_hearts_12".
std::string CardPictureName(int suit, int rank) {
  if (suit < 0 || suit > 3) return {};
  return std::string("Cards/Cards_") + kSuitWords[suit] + "_" + std::to_string(rank);
}

// An empty name must pass through untouched: cutting the six characters of "Cards/" from it with
// substr would throw.
std::string FourColourCardPictureName(int suit, int rank) {
  const std::string classic = CardPictureName(suit, rank);
  return classic.empty() ? classic
                         : "Cards/FourColour/" + classic.substr(std::string("Cards/").size());
}

std::span<const ChipDenomination> ChipDenominations() {
  return kChips;
}

std::string ChipPictureName(std::string_view label) {
  return std::string("Chips/Chips_").append(label);
}

std::span<const FeltTheme> FeltThemes() {
  return kFelts;
}

// Compares against each theme's composed name instead of cutting off the prefix, so it follows any
// change made in FeltPictureName.
std::optional<engine::Color> FeltEdgeColour(std::string_view feltPicture) {
  for (std::size_t i = 0; i < kFelts.size(); ++i)
    if (FeltPictureName(static_cast<int>(i)) == feltPicture) {
      const Rgba edge = kFelts[i].colour.Scaled(kFeltEdgeShade);
      return engine::Color{edge.r, edge.g, edge.b, 1.0f};
    }
  return std::nullopt;
}

// Index 2 gives "Tables/Blue", while -1 and 6 both give "Tables/Green".
std::string FeltPictureName(int themeIndex) {
  const std::size_t i =
      themeIndex >= 0 && static_cast<std::size_t>(themeIndex) < kFelts.size() ? themeIndex : 0;
  return std::string("Tables/") + kFelts[i].name;
}

void RegisterCards() {
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank) {
      // Suit and rank are captured by value because the loop variables are gone once this function
      // returns, and the painter may be called later.
      engine::Pictures::Register(CardPictureName(suit, rank), [suit, rank] {
        return PaintCardFace(static_cast<Suit>(suit), rank);
      });
      engine::Pictures::Register(FourColourCardPictureName(suit, rank), [suit, rank] {
        return PaintCardFace(static_cast<Suit>(suit), rank, CardFaceStyle::FourColour);
      });
    }
  engine::Pictures::Register(kCardBackPicture, PaintCardBack);
}

void RegisterChips() {
  for (const ChipDenomination& d : kChips)
    engine::Pictures::Register(ChipPictureName(d.label),
                               [d] { return PaintChip(d.value, d.label); });
}

void RegisterFelts() {
  for (std::size_t i = 0; i < kFelts.size(); ++i)
    engine::Pictures::Register(FeltPictureName(static_cast<int>(i)), [colour = kFelts[i].colour] {
      return PaintFelt(colour, kFeltMarginX, kFeltMarginY);
    });
}

void RegisterInterfacePictures() {
  engine::Pictures::Register(kPanelPicture, PaintPanel);
  engine::Pictures::Register(kButtonPicture, PaintButton);
  engine::Pictures::Register(kBubblePicture, PaintBubble);
  engine::Pictures::Register(kShoePicture, PaintShoe);
  engine::Pictures::Register(kAvatarPicture, PaintAvatar);
}

void RegisterAvatars() {
  for (std::size_t i = 0; i < AvatarStyles().size(); ++i)
    engine::Pictures::Register(AvatarPictureName(static_cast<int>(i)),
                               [style = AvatarStyles()[i]] { return PaintAvatarBadge(style); });
}

void RegisterSounds() {
  engine::Sounds::Register(kDealSound, SynthDeal);
  engine::Sounds::Register(kChipSound, SynthChip);
  engine::Sounds::Register(kWinSound, SynthWin);
  engine::Sounds::Register(kLoseSound, SynthLose);
  engine::Sounds::Register(kBlackjackSound, SynthBlackjack);
  engine::Sounds::Register(kButtonSound, SynthButton);
}

void RegisterTableArt() {
  RegisterCards();
  RegisterChips();
  RegisterFelts();
  RegisterInterfacePictures();
  RegisterAvatars();
  RegisterSounds();
}

// Repeats the loops of the Register functions, in the same order, without asking the engine what
// it holds. A picture added to one side must be added to the other by hand.
std::vector<std::string> TablePictureNames() {
  std::vector<std::string> names;
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank) {
      names.push_back(CardPictureName(suit, rank));
      names.push_back(FourColourCardPictureName(suit, rank));
    }
  names.emplace_back(kCardBackPicture);
  for (const ChipDenomination& d : kChips) names.push_back(ChipPictureName(d.label));
  for (std::size_t i = 0; i < kFelts.size(); ++i)
    names.push_back(FeltPictureName(static_cast<int>(i)));
  for (const char* n :
       {kPanelPicture, kButtonPicture, kBubblePicture, kShoePicture, kAvatarPicture})
    names.emplace_back(n);
  for (std::size_t i = 0; i < AvatarStyles().size(); ++i)
    names.push_back(AvatarPictureName(static_cast<int>(i)));
  return names;
}

std::vector<std::string> TableSoundNames() {
  return {kDealSound, kChipSound, kWinSound, kLoseSound, kBlackjackSound, kButtonSound};
}

engine::Image PaintPreviewSheet() {
  constexpr int kGap = 12;
  constexpr int kCardStep = kCardWidth + kGap;
  constexpr int kFeltShrink = 4;
  const int width = kGap + 13 * kCardStep;
  // Each card row carries its own gap below, so the chips can start exactly here.
  const int cardsBottom = kGap + 4 * (kCardHeight + kGap);
  const int chipsTop = cardsBottom;
  const int chipStep = kChipSize + 8;
  // The card back takes the first card column of this band, which leaves twelve card steps of
  // width for the chips.
  const int chipsPerRow = (width - kGap - kCardStep) / chipStep;
  // Rounds up so that a partly filled row counts: with 5 chips per row, 14 chips give (14 + 5 - 1)
  // / 5 = 3 rows.
  const int chipRows = (static_cast<int>(kChips.size()) + chipsPerRow - 1) / chipsPerRow;
  // The band is as tall as the card back or the chip rows, whichever is taller, so the felts
  // overlap neither.
  const int feltsTop = chipsTop + std::max(kCardHeight, chipRows * chipStep) + kGap;
  const int feltH = kFeltHeight / kFeltShrink;
  const int height = feltsTop + feltH + kGap;

  Canvas sheet(width, height);
  FillCoverage(
      sheet, 0, 0, width, height, [](float, float) { return 1.0f; }, Solid(Rgba::Hex(0x2F4F3A)));
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank)
      sheet.Draw(PaintCardFace(static_cast<Suit>(suit), rank), kGap + (rank - 1) * kCardStep,
                 kGap + suit * (kCardHeight + kGap));
  sheet.Draw(PaintCardBack(), kGap, chipsTop);
  for (std::size_t i = 0; i < kChips.size(); ++i) {
    const int col = static_cast<int>(i) % chipsPerRow, row = static_cast<int>(i) / chipsPerRow;
    sheet.Draw(PaintChip(kChips[i].value, kChips[i].label), kGap + kCardStep + col * chipStep,
               chipsTop + row * chipStep);
  }
  // A running left edge: each felt moves it on by a quarter of the felt width plus the gap, and
  // after the loop it marks where the panel goes.
  int x = kGap;
  for (const FeltTheme& f : kFelts) {
    sheet.Draw(PaintFelt(f.colour), x, feltsTop, kFeltShrink);
    x += kFeltWidth / kFeltShrink + kGap;
  }
  sheet.Draw(PaintPanel(), x, feltsTop);
  // Right of the panel the pictures stand in two rows: button and shoe above, bubble and avatar
  // below.
  const int uiX = x + kPanelWidth + kGap;
  sheet.Draw(PaintButton(), uiX, feltsTop);
  sheet.Draw(PaintBubble(), uiX, feltsTop + kButtonHeight + kGap);
  sheet.Draw(PaintAvatar(), uiX + kBubbleWidth + kGap, feltsTop + kButtonHeight + kGap);
  sheet.Draw(PaintShoe(), uiX + kButtonWidth + kGap, feltsTop);
  // Avatars at half size in a row beside the shoe.
  int avatarX = uiX + kButtonWidth + kGap + kShoeWidth + kGap;
  for (const AvatarStyle& style : AvatarStyles()) {
    sheet.Draw(PaintAvatarBadge(style), avatarX, feltsTop, 2);
    avatarX += kAvatarBadgeSize / 2 + kGap;
  }
  return sheet.ToImage();
}

// An empty buffer means encoding failed, and WriteFile is then not called at all.
bool WritePreviewSheet(const std::string& path) {
  const std::vector<std::uint8_t> png = engine::EncodePng(PaintPreviewSheet());
  return !png.empty() && engine::WriteFile(path, png);
}

}  // namespace art
