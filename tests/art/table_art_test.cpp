/*
 * Checks the table's pictures, sounds and preview sheet by measuring what the painters and
 * generators return, not by comparing with stored references. Picture tests read single pixels
 * through At, reduce them to brightness with Luma, and count matches over small fixed regions, so
 * the coordinates are tied to the present card, chip and felt geometry. The registration tests
 * fill the engine's global picture and sound stores first and then look things up by name; the
 * others call the painters directly and need no registration. Thresholds leave room for smoothed
 * edges, so small changes in drawing pass.
 */
#include "art/table_art.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "art/canvas.h"
#include "art/cards.h"
#include "art/chips.h"
#include "art/felts.h"
#include "art/glyphs.h"
#include "engine/core/audio.h"
#include "engine/io/pictures.h"

namespace {

// One pixel with its channels as ints, so callers can weight and subtract them without casts.
struct Px {
  int r, g, b, a;
};

// Rows are stored one after another with four bytes a pixel: in a 200 wide card, (30, 140) begins
// at byte (140 * 200 + 30) * 4 = 112120. The position is not checked and four channels are
// assumed, so callers keep inside the image.
Px At(const engine::Image& img, int x, int y) {
  const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The weights add up to 100, so the result stays within 0 to 255: white gives 255, and pure red
// gives 7650 / 100 = 76.
int Luma(Px p) {
  return (p.r * 30 + p.g * 59 + p.b * 11) / 100;
}

// The extremes start the wrong way round so that the first opaque pixel replaces both. A picture
// with no opaque pixel keeps them, and its contrast of 0 - 255 fails any positive threshold.
struct Ink {
  int opaque = 0;  // pixels with alpha above half
  int darkest = 255;
  int lightest = 0;
};

Ink Survey(const engine::Image& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Px p = At(img, x, y);
      // The colour of a mostly transparent pixel is hardly seen, so it must not widen the range of
      // dark and light.
      if (p.a < 128) continue;
      ++ink.opaque;
      ink.darkest = std::min(ink.darkest, Luma(p));
      ink.lightest = std::max(ink.lightest, Luma(p));
    }
  return ink;
}

// The names as the game loads them, spelled out here rather than taken from the art's lists.
struct Expected {
  std::string name;
  int width, height;
  // Kept below 1 where a shape has rounded corners or soft edges; the felts use 1.0, which demands
  // that every pixel be opaque.
  float minOpaqueShare;  // share of the picture that must be opaque
};

// Adds up to 138 names: 104 card faces in two decks, the closed card, 14 chips, 6 felts, 5
// interface pieces and 8 avatars. A picture added to the art has to be added here too, or the
// count in the registration test no longer agrees.
std::vector<Expected> GameNames() {
  std::vector<Expected> names;
  for (const char* suit : {"clubs", "hearts", "spades", "diamonds"})
    for (int rank = 1; rank <= 13; ++rank)
      for (const char* deck : {"Cards/", "Cards/FourColour/"})
        names.push_back(
            {std::string(deck) + "Cards_" + suit + "_" + std::to_string(rank), 200, 280, 0.9f});
  names.push_back({"Cards/Cards_closed", 200, 280, 0.9f});
  for (const char* label : {"5", "50", "200", "500", "1K", "2K", "10K", "50K", "100K", "200K",
                            "500K", "1M", "2M", "10M"})
    names.push_back({std::string("Chips/Chips_") + label, 160, 160, 0.6f});
  for (const char* theme : {"Green", "Red", "Blue", "Pink", "Orange", "Purple"})
    names.push_back({std::string("Tables/") + theme, art::kFeltWidth + 2 * art::kFeltMarginX,
                     art::kFeltHeight + 2 * art::kFeltMarginY, 1.0f});
  names.push_back({"UI/Panel", 480, 320, 0.8f});
  names.push_back({"UI/Button", 240, 88, 0.7f});
  names.push_back({"UI/Bubble", 120, 64, 0.7f});
  names.push_back({"UI/Shoe", 180, 220, 0.6f});
  names.push_back({"UI/Avatar", 128, 128, 0.6f});
  for (const char* avatar : {"Spade", "Heart", "Club", "Diamond", "Crown", "Star", "Seven", "Ace"})
    names.push_back({std::string("Avatars/") + avatar, 128, 128, 0.6f});
  return names;
}

TEST(TableArt, RegistersEveryPictureTheGameLoadsWithItsSizeAndVisibleInk) {
  art::RegisterTableArt();
  const auto names = GameNames();
  // The lookups below would only notice a missing picture; comparing the counts also notices one
  // that the art lists and this test does not know.
  EXPECT_EQ(art::TablePictureNames().size(), names.size());
  for (const Expected& e : names) {
    SCOPED_TRACE(e.name);
    // The checks up to the pixel count are fatal because Survey indexes the pixels by width and
    // height and would read out of bounds in a picture of another shape.
    ASSERT_TRUE(engine::Pictures::Exists(e.name));
    const auto img = engine::Pictures::Get(e.name);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->width, e.width);
    ASSERT_EQ(img->height, e.height);
    ASSERT_EQ(img->channels, 4);
    ASSERT_EQ(img->pixels.size(), static_cast<std::size_t>(e.width) * e.height * 4);
    const Ink ink = Survey(*img);
    // For a card this asks for about 0.9 * 200 * 280 = 50400 opaque pixels out of 56000.
    EXPECT_GE(ink.opaque, static_cast<int>(e.minOpaqueShare * e.width * e.height));
    // Felts are mid-tones with gold lines; everything else has real light and dark parts.
    EXPECT_GE(ink.lightest - ink.darkest, e.name.starts_with("Tables/") ? 60 : 100);
  }
}

// Beyond the felt, wider screens show the tone of its edge: the two must meet without a seam.
TEST(TableArt, TheFeltsEdgesHaveTheToneShownBeyondThem) {
  const auto edge = art::FeltEdgeColour("Tables/Red");
  ASSERT_TRUE(edge);
  // A picture that is not a felt has no edge tone, which the caller sees as an empty result.
  EXPECT_FALSE(art::FeltEdgeColour("UI/Panel"));
  // The tone above is looked up by name but this felt is chosen by index, so entry 1 of the themes
  // has to remain the one called Tables/Red.
  const engine::Image felt =
      art::PaintFelt(art::FeltThemes()[1].colour, art::kFeltMarginX, art::kFeltMarginY);
  // One point near each side, left, right, top and bottom, a few pixels in from the border.
  for (const auto& [x, y] : {std::pair{3, felt.height / 2}, std::pair{felt.width - 4, 300},
                             std::pair{felt.width / 2, 2}, std::pair{40, felt.height - 3}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const std::uint8_t* p = &felt.pixels[(static_cast<std::size_t>(y) * felt.width + x) * 4];
    // The edge colour has channels from 0 to 1, so it is scaled to bytes first; a difference of up
    // to 12 in 255 is allowed for shading.
    EXPECT_NEAR(p[0], edge->r * 255, 12);
    EXPECT_NEAR(p[1], edge->g * 255, 12);
    EXPECT_NEAR(p[2], edge->b * 255, 12);
  }
}

TEST(TableArt, CardFacesHaveWhiteGroundAndCornersWithTheSuitColour) {
  for (int suit = 0; suit < 4; ++suit) {
    // Suits are passed on as plain numbers, so this relies on values 1 and 3 of art::Suit being
    // the red ones.
    const bool red = suit == 1 || suit == 3;
    // Ranks whose centre holds a pip, and a court card whose corner index is sampled.
    for (int rank : {1, 3, 5, 9, 12}) {
      SCOPED_TRACE(art::CardPictureName(suit, rank));
      const auto img = art::PaintCardFace(static_cast<art::Suit>(suit), rank);
      ASSERT_EQ(img.width, art::kCardWidth);
      EXPECT_GE(Luma(At(img, 30, 140)), 235) << "ground beside the pips is white";
      // Sampled ink: the middle of the centre pip, or the corner suit for the queen.
      int ink = 0, wrongColour = 0;
      // The 5 by 5 sample must lie wholly inside one solid shape, away from its smoothed edge: x
      // 98 to 102 and y 137 to 141 for a centre pip, x 16 to 20 and y 48 to 52 for the queen's
      // corner suit.
      const int cx = rank == 12 ? 18 : 100, cy = rank == 12 ? 50 : 139;
      for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) {
          const Px p = At(img, x, y);
          // Counts every sampled pixel, 25 in all, and serves only the failure message.
          ++ink;
          const bool isRed = p.r > 150 && p.g < 70 && p.b < 90;
          const bool isBlack = p.r < 60 && p.g < 60 && p.b < 60;
          if (red ? !isRed : !isBlack) ++wrongColour;
        }
      EXPECT_EQ(wrongColour, 0) << "of " << ink << " sampled pixels";
    }
  }
  // Ranks run from 1 to 13; one step outside at either end yields an empty image and not a
  // fallback card.
  EXPECT_TRUE(art::PaintCardFace(art::Suit::Hearts, 0).Empty());
  EXPECT_TRUE(art::PaintCardFace(art::Suit::Hearts, 14).Empty());
}

// The four-colour deck: each suit its own ink, in the pips and in corner indices grown larger.
TEST(TableArt, TheFourColourDeckGivesEverySuitItsColourAndLargerIndices) {
  using art::CardFaceStyle;
  // Each suit is paired with its own test for ink. The ranges do not overlap, so a pip drawn in
  // another suit's colour fails.
  const struct {
    art::Suit suit;
    bool (*is)(Px);
  } suits[] = {
      {art::Suit::Spades, [](Px p) { return p.r < 60 && p.g < 60 && p.b < 60; }},
      {art::Suit::Hearts, [](Px p) { return p.r > 150 && p.g < 70 && p.b < 90; }},
      {art::Suit::Diamonds, [](Px p) { return p.b > 140 && p.r < 70 && p.g < 110; }},
      {art::Suit::Clubs, [](Px p) { return p.g > 90 && p.r < 60 && p.b < 90; }},
  };
  // Ink in the top-left corner index (rank and suit), dark or coloured alike.
  const auto cornerInk = [](const engine::Image& img) {
    int ink = 0;
    // The limit of 200 is high enough to count coloured inks as well as black, while the white
    // ground stays above it. The box covers 34 by 73 pixels at the corner.
    for (int y = 2; y < 75; ++y)
      for (int x = 2; x < 36; ++x) ink += Luma(At(img, x, y)) < 200;
    return ink;
  };
  for (const auto& s : suits) {
    SCOPED_TRACE(static_cast<int>(s.suit));
    const auto four = art::PaintCardFace(s.suit, 5, CardFaceStyle::FourColour);
    int wrong = 0;
    // Rank 5 has a pip in the middle, so this 5 by 5 block should be solid ink.
    for (int y = 137; y <= 141; ++y)
      for (int x = 98; x <= 102; ++x) wrong += !s.is(At(four, x, y));
    EXPECT_EQ(wrong, 0) << "the centre pip's ink";
    const auto two = art::PaintCardFace(s.suit, 5);
    // Asks for over a quarter more ink than the two-colour face: 400 pixels there would require at
    // least 501 here. Multiplying before dividing keeps the integer arithmetic from losing the
    // quarter.
    EXPECT_GT(cornerInk(four), cornerInk(two) * 5 / 4) << "a larger index";
  }
}

TEST(TableArt, CardCornersAreTheSameIndexTurnedUpsideDown) {
  // The lower-right index is the upper-left one rotated half a turn around the card's body.
  const auto img = art::PaintCardFace(art::Suit::Spades, 7);
  int mismatched = 0, inked = 0;
  for (int y = 6; y < 62; ++y)
    for (int x = 6; x < 32; ++x) {
      const Px top = At(img, x, y);
      // The body spans x 1..197 and y 1..276: pixel (x, y) turns onto (197 - x, 276 - y).
      const Px bottom = At(img, 197 - x, 276 - y);
      // Only dark against light is compared, since smoothing may give turned edge pixels slightly
      // different shades.
      const bool a = Luma(top) < 128, b = Luma(bottom) < 128;
      inked += a;
      mismatched += a != b;
    }
  // Without this floor a nearly blank corner could pass: 10 inked pixels with no mismatch would
  // satisfy the next check.
  EXPECT_GT(inked, 150);
  EXPECT_LT(mismatched, inked / 10);
}

TEST(TableArt, NumberCardsShowAsManyPipsAsTheirRank) {
  for (int rank = 2; rank <= 10; ++rank) {
    EXPECT_EQ(art::PipLayout(rank).size(), static_cast<std::size_t>(rank));
  }
  // The layouts cover 2 to 10 only. The ace gets none, although its face does show a pip in the
  // centre.
  EXPECT_TRUE(art::PipLayout(1).empty());
  EXPECT_TRUE(art::PipLayout(11).empty());
}

// Pixels of the chip's centre that carry the label's ink.
std::vector<bool> LabelMask(int value, std::string_view label) {
  const auto img = art::PaintChip(value, label);
  const art::Rgba ink = art::ChipColoursFor(value).ink;
  std::vector<bool> mask;
  // A fixed window of 100 by 60 around the centre of the 160 pixel chip. Each mask therefore has
  // 6000 entries in the same order, and two masks can be compared index by index.
  for (int y = 50; y < 110; ++y)
    for (int x = 30; x < 130; ++x) {
      const Px p = At(img, x, y);
      const int d = std::abs(p.r - static_cast<int>(ink.r * 255)) +
                    std::abs(p.g - static_cast<int>(ink.g * 255)) +
                    std::abs(p.b - static_cast<int>(ink.b * 255));
      // The three channel differences are summed, so 90 allows about 30 on each channel for the
      // smoothed edges of the print.
      mask.push_back(d < 90);
    }
  return mask;
}

TEST(TableArt, ChipLabelsArePrintedAndTellEveryDenominationApart) {
  const auto chips = art::ChipDenominations();
  ASSERT_EQ(chips.size(), 14u);
  std::vector<std::vector<bool>> masks;
  for (const auto& chip : chips) {
    masks.push_back(LabelMask(chip.value, chip.label));
    // A label that was not printed, or has too little contrast to be read, leaves too few ink
    // pixels. This also keeps the pair comparison below from judging empty masks.
    EXPECT_GT(std::count(masks.back().begin(), masks.back().end(), true), 150) << chip.label;
  }
  for (std::size_t i = 0; i < masks.size(); ++i)
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      int differ = 0;
      for (std::size_t k = 0; k < masks[i].size(); ++k) differ += masks[i][k] != masks[j][k];
      EXPECT_GT(differ, 100) << chips[i].label << " vs " << chips[j].label;
    }
  // Each denomination has its own body colour.
  for (std::size_t i = 0; i < chips.size(); ++i)
    for (std::size_t j = i + 1; j < chips.size(); ++j) {
      const art::Rgba a = art::ChipColoursFor(chips[i].value).body,
                      b = art::ChipColoursFor(chips[j].value).body;
      // Channels run from 0 to 1, so the summed difference must exceed about 38 steps of 255.
      EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.15f)
          << chips[i].label << " vs " << chips[j].label;
    }
}

TEST(TableArt, SoundsAreShortAudibleInRangeAndFadeOut) {
  art::RegisterSounds();
  const std::vector<std::string> names = {"Sounds/Deal", "Sounds/Chip",      "Sounds/Win",
                                          "Sounds/Lose", "Sounds/Blackjack", "Sounds/Button"};
  // The order counts here as well as the names, because whole vectors are compared.
  EXPECT_EQ(art::TableSoundNames(), names);
  for (int rate : {22050, 44100, 48000})
    for (const std::string& name : names) {
      SCOPED_TRACE(name + " at " + std::to_string(rate));
      ASSERT_TRUE(engine::Sounds::Exists(name));
      const auto samples = engine::Sounds::Samples(name, rate);
      ASSERT_NE(samples, nullptr);
      ASSERT_FALSE(samples->empty());
      // The rate is the number of samples in a second, so fewer samples than that means a sound
      // shorter than a second.
      EXPECT_LT(samples->size(), static_cast<std::size_t>(rate));
      float peak = 0;
      for (float v : *samples) {
        // Checked before the peak is taken because std::max(peak, v) keeps the old peak when v is
        // not a number.
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::abs(v), 1.0f);
        peak = std::max(peak, std::abs(v));
      }
      EXPECT_GT(peak, 0.3f);
      // Starting or stopping far from zero would be heard as a click.
      EXPECT_LT(std::abs(samples->front()), 0.01f);
      EXPECT_LT(std::abs(samples->back()), 0.01f);
    }
}

TEST(TableArt, PreviewSheetIsWrittenAsPng) {
  // ORVANTA_ART_PREVIEW=/some/sheet.png keeps the sheet for a person to look at.
  const char* keep = std::getenv("ORVANTA_ART_PREVIEW");
  // A variable that is set but empty counts as unset. The process id keeps test processes running
  // side by side from writing the same temporary file.
  const std::string path = keep && *keep
                               ? keep
                               : (std::filesystem::temp_directory_path() /
                                  ("orvanta_art_preview_" + std::to_string(::getpid()) + ".png"))
                                     .string();
  ASSERT_TRUE(art::WritePreviewSheet(path));
  std::ifstream in(path, std::ios::binary);
  // The extra brackets round the first argument stop the line from being read as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto img = engine::DecodeImage(bytes);
  ASSERT_TRUE(img.has_value());
  // Strictly larger than 13 cards by 4, so a whole deck laid out by rank and suit fits with space
  // to spare.
  EXPECT_GT(img->width, 13 * art::kCardWidth);
  EXPECT_GT(img->height, 4 * art::kCardHeight);
  if (!(keep && *keep)) std::filesystem::remove(path);
}

}  // namespace
