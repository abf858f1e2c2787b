/*
 * Keeps the values of first decisions as a compact text and looks them up by deck count, starting
 * cards and up card. Format and Parse are mirror images: both walk the starts in the one order set
 * by ForEachStart, and both rebuild the same integer forecasts from smaller deck counts, so a line
 * needs neither a key nor its full values. Shipped parses the built-in text on first use and keeps
 * the result for the rest of the run. BestPlay::ExactFirstMove reads from a table through Find and
 * yields null where there is no value.
 */
#include "model/best_play_first_moves.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "logging/log.h"
#include "model/best_play.h"

namespace VelModel {

namespace {

constexpr const char* kHeading = "orvanta best-play first moves, version ";

// Cells: decks 1..8, the lower card, the higher card, the up card (each 1..10).
constexpr int kCells = BestPlayFirstMoves::MaxDecks * 10 * 10 * 10;

// Cuts the first line off the front of text, which shrinks with each call. A last line without a
// newline leaves text empty, and a carriage return before the newline is dropped, so both
// line-ending styles compare equal.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The space-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
  }
  return words;
}

// The whole word must be a number: from_chars stops at the first character it cannot use, so "12x"
// fails the end check. A leading plus sign and a value too large for 64 bits fail too.
bool ReadInteger(std::string_view word, std::int64_t& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc{} && end == word.data() + word.size() && !word.empty();
}

// Values are kept in millionths of the stake.
constexpr double kUnit = 1e6;
std::int64_t Millionths(double value) {
  return std::llround(value * kUnit);
}

// What a start's value on `decks` decks is foretold to be from the same start on fewer decks:
// nothing on one deck, the value on one deck fewer on two, and from three decks on one more step
// like the last, scaled as the values move with one over the deck count ((d - 2) / d of it,
// rounded half away from zero). The file keeps what is left over, mostly a few digits.
std::int64_t Foretold(int decks, std::int64_t fewer, std::int64_t fewerStill) {
  if (decks == 1) return 0;
  if (decks == 2) return fewer;
  // For 4 decks with 1000 on three and 900 on two, step is 100 * 2 = 200 and the forecast is 1000
  // + (200 + 2) / 4 = 1050. The negative branch divides a positive number and negates it, because
  // integer division truncates toward zero: a step of -6 gives -(8 / 4) = -2, as 6 gives 2.
  const std::int64_t step = (fewer - fewerStill) * (decks - 2);
  const std::int64_t half = decks / 2;
  return fewer + (step >= 0 ? (step + half) / decks : -((half - step) / decks));
}

// A start's values in millionths, in the order of a line: stand, hit, double, how much less a
// hit is worth with no double left, split.
using Kept = std::array<std::int64_t, 5>;

// Both hits are rounded before they are subtracted, so taking the difference from the rounded hit
// gives back the rounded hitWithoutDouble exactly.
Kept KeptOf(const BestPlayFirstMove& m) {
  return {Millionths(m.stand), Millionths(m.hit), Millionths(m.twice),
          Millionths(m.hit) - Millionths(m.hitWithoutDouble),
          m.CanSplit() ? Millionths(m.split) : 0};
}

// Every valued start in the file's order: decks, lower card, higher card, up card.
template <class Visit>
void ForEachStart(const Visit& visit) {
  // Deck counts must be outermost and rising, since each forecast needs the same start on one and
  // two decks fewer. The walk makes 54 pairs * 10 up cards * 8 decks = 4320 visits.
  for (int decks = 1; decks <= BestPlayFirstMoves::MaxDecks; ++decks)
    for (int low = 1; low <= 10; ++low)
      for (int high = low; high <= 10; ++high)
        for (int up = 1; up <= 10; ++up)
          if (BestPlayFirstMoves::Valued(low, high)) visit(decks, low, high, up);
}

}  // namespace

const char* BestPlayFirstMoves::Rules() {
  // Parse compares this text with the second line of the file, so it must stay a single line
  // without a newline.
  return "fresh shoe every hand; the dealer draws while not above the player (the lower live "
         "split hand) and on hard 16 or less or any soft total below 21, without looking for a "
         "natural; a double takes one card, at any point, once a hand and once for both split "
         "hands; one split of a pair, never aces, never against an ace; 21 stands; split hands "
         "are played first to second, each settled on its own stake";
}

BestPlayFirstMoves::BestPlayFirstMoves() : cells(kCells) {}

int BestPlayFirstMoves::Index(int decks, int first, int second, int up) {
  if (decks < 1 || decks > MaxDecks) return -1;
  for (int points : {first, second, up})
    if (points < 1 || points > 10) return -1;
  // Ordering the two cards lets both deal orders share a cell: 10 and 3 against an ace on 2 decks
  // give ((1 * 10 + 2) * 10 + 9) * 10 + 0 = 1290.
  const int low = first < second ? first : second, high = first < second ? second : first;
  return (((decks - 1) * 10 + low - 1) * 10 + high - 1) * 10 + up - 1;
}

// The pointer leads into this table's own cells, so it must not outlive the table, and a later Set
// on the same start changes what it shows.
const BestPlayFirstMove* BestPlayFirstMoves::Find(int decks, int first, int second, int up) const {
  const int i = Index(decks, first, second, up);
  return i < 0 || !cells[i] ? nullptr : &*cells[i];
}

void BestPlayFirstMoves::Set(int decks, int first, int second, int up,
                             const BestPlayFirstMove& move) {
  if (const int i = Index(decks, first, second, up); i >= 0) cells[i] = move;
}

bool BestPlayFirstMoves::Complete() const {
  for (int decks = 1; decks <= MaxDecks; ++decks)
    for (int low = 1; low <= 10; ++low)
      for (int high = low; high <= 10; ++high)
        for (int up = 1; up <= 10; ++up) {
          if (!Valued(low, high)) continue;
          const BestPlayFirstMove* move = Find(decks, low, high, up);
          // A split value must be present exactly where Splits allows one, because that decides
          // whether a line has four or five numbers.
          if (!move || move->CanSplit() != Splits(low, high, up)) return false;
        }
  return true;
}

std::string BestPlayFirstMoves::Format() const {
  std::string out = kHeading + std::to_string(Version) + "\n";
  out += std::string("rules: ") + Rules() + "\n";
  out +=
      "# Made by orvanta_first_moves (src/tools); not to be edited by hand. A line a start, for 1\n"
      "# to 8 decks, the player's lower card, higher card (1 ace ... 10 any ten; no natural) and\n"
      "# the dealer's up card, each counting up: stand, hit, double, what a hit loses with no\n"
      "# double left, and split where the start may be split, in millionths of the stake. Each\n"
      "# but the fourth is kept as what is left over from the value foretold by the same start\n"
      "# on fewer decks (model/best_play_first_moves.cpp).\n";
  std::vector<Kept> kept(kCells);
  ForEachStart([&](int decks, int low, int high, int up) {
    const BestPlayFirstMove* m = Find(decks, low, high, up);
    // A start without values writes no line. Lines are matched to starts by position alone, so
    // only a table that is Complete can be read back.
    if (!m) return;
    const Kept now = KeptOf(*m);
    kept[Index(decks, low, high, up)] = now;
    const Kept fewer = decks > 1 ? kept[Index(decks - 1, low, high, up)] : Kept{};
    const Kept fewerStill = decks > 2 ? kept[Index(decks - 2, low, high, up)] : Kept{};
    const int fields = Splits(low, high, up) ? 5 : 4;
    for (int f = 0; f < fields; ++f) {
      // If stand is -250000 on one deck and -248000 on two, the lines hold -250000 and 2000. Three
      // decks are foretold at -248000 + 667 = -247333, so a true -247300 is written as 33.
      const std::int64_t left = f == 3 ? now[f] : now[f] - Foretold(decks, fewer[f], fewerStill[f]);
      out += (f == 0 ? "" : " ") + std::to_string(left);
    }
    out += '\n';
  });
  return out;
}

std::optional<BestPlayFirstMoves> BestPlayFirstMoves::Parse(std::string_view text,
                                                            std::string& error) {
  const std::string heading = kHeading + std::to_string(Version);
  if (NextLine(text) != heading) {
    error = "not a table of this version (the first line is not \"" + heading + "\")";
    return std::nullopt;
  }
  if (NextLine(text) != std::string("rules: ") + Rules()) {
    error = "made for other rules than the table plays";
    return std::nullopt;
  }
  BestPlayFirstMoves table;
  std::vector<Kept> kept(kCells);
  // The heading and the rules are already read. Skipped blank and comment lines are counted as
  // well, so an error names the line as an editor shows it.
  int number = 2;
  auto nextLine = [&](std::string_view& line) {
    while (!text.empty()) {
      line = NextLine(text);
      ++number;
      if (!line.empty() && line.front() != '#') return true;
    }
    return false;
  };
  bool ok = true;
  ForEachStart([&](int decks, int low, int high, int up) {
    // The walk cannot be stopped early, so the visits after a failure return at once and leave the
    // first error in place.
    if (!ok) return;
    std::string_view line;
    if (!nextLine(line)) {
      error = "some starts are missing";
      ok = false;
      return;
    }
    const std::vector<std::string_view> words = Words(line);
    const std::size_t fields = Splits(low, high, up) ? 5 : 4;
    const Kept fewer = decks > 1 ? kept[Index(decks - 1, low, high, up)] : Kept{};
    const Kept fewerStill = decks > 2 ? kept[Index(decks - 2, low, high, up)] : Kept{};
    Kept now{};
    ok = words.size() == fields;
    for (std::size_t f = 0; ok && f < fields; ++f) {
      std::int64_t left = 0;
      // The bound keeps the sum below far from overflow, as the earlier values behind a forecast
      // have passed the check of four stakes either way.
      ok = ReadInteger(words[f], left) && left > -4'000'000'000 && left < 4'000'000'000;
      now[f] = f == 3 ? left : left + Foretold(decks, fewer[f], fewerStill[f]);
    }
    BestPlayFirstMove move;
    move.stand = now[0] / kUnit;
    move.hit = now[1] / kUnit;
    move.twice = now[2] / kUnit;
    move.hitWithoutDouble = (now[1] - now[3]) / kUnit;
    if (fields == 5) move.split = now[4] / kUnit;
    // A missing split is NaN, which would fail every comparison, so 0.0 takes its place in the
    // check.
    for (double value :
         {move.stand, move.hit, move.twice, move.hitWithoutDouble, fields == 5 ? move.split : 0.0})
      // No first move wins or loses more than both stakes of a split, one of them doubled.
      ok = ok && value >= -4.0 && value <= 4.0;
    if (!ok) {
      error = "line " + std::to_string(number) + " is not the values of " + std::to_string(decks) +
              " deck(s), " + std::to_string(low) + "-" + std::to_string(high) + " against " +
              std::to_string(up) + ": " + std::string(line);
      return;
    }
    // The integers are kept rather than the doubles, so later forecasts match those Format made to
    // the last digit.
    kept[Index(decks, low, high, up)] = now;
    table.Set(decks, low, high, up, move);
  });
  if (!ok) return std::nullopt;
  std::string_view extra;
  // Comments and blank lines may follow the last start, but any other line means the text does not
  // fit this layout.
  if (nextLine(extra)) {
    error = "line " + std::to_string(number) + " is more than the table holds";
    return std::nullopt;
  }
  return table;
}

const BestPlayFirstMoves* BestPlayFirstMoves::Shipped() {
  // A function-local static is set up once, even with several threads calling. A failed parse is
  // remembered too, so the error is logged a single time.
  static const std::optional<BestPlayFirstMoves> shipped = [] {
    std::string error;
    auto table = Parse(ShippedBestPlayFirstMovesText(), error);
    if (!table)
      logging::Log::Error("best play: the shipped first moves are not used: " + error +
                          "; the engine values first decisions instead");
    return table;
  }();
  return shipped ? &*shipped : nullptr;
}

const BestPlayFirstMove* BestPlay::ExactFirstMove(int first, int second, int up) const {
  // On null, MovesOf in the chart code has the engine work the values out instead.
  return firstMoves ? firstMoves->Find(firstMovesDecks, first, second, up) : nullptr;
}

}  // namespace VelModel
