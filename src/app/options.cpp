#include "app/options.h"

#include <cctype>
#include <charconv>

#include "menu/theme_data.h"
#include "model/city.h"

namespace app {

namespace {
constexpr int kMostJobs = 256;

// Lower case letters and digits only, so that names match however they are spelled out.
std::string Squeeze(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
// "LasVegas", "lasvegas", "Las Vegas" and "las-vegas" all name Las Vegas.
std::optional<int> CityByName(const std::string& text) {
  for (VelModel::VelCity city : VelModel::kAllCities)
    if (Squeeze(VelModel::VelCityName(city)) == Squeeze(text)) return static_cast<int>(city);
  return std::nullopt;
}
// "Red" and "red" both name the red felt.
std::optional<int> ThemeByName(const std::string& text) {
  for (VelModel::VelThemeIndex theme : VelModel::kAllThemes)
    if (Squeeze(VelModel::VelThemeIndexName(theme)) == Squeeze(text))
      return static_cast<int>(theme);
  return std::nullopt;
}

}  // namespace

const char* Usage() {
  return "usage: orvanta [--demo] [--headless] [--seed S] [--frames N] [--screenshot FILE.png]\n"
         "               [--tables FILE] [--table [--city C] [--min M] [--max X] [--decks D]]\n"
         "               [--theme T] [--autoplay N [--chips C] [--jobs J]]\n"
         "  --demo             the engine's demo scene instead of the game\n"
         "  --headless         no window: run on the virtual clock\n"
         "  --seed S           seed the shared random generator (default: system entropy)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  save the last frame as a PNG picture\n"
         "  --tables FILE      the tables the lobby offers (default: tables.json in the game's\n"
         "                     data folder when it exists, else the tables shipped with the game)\n"
         "  --table            open straight onto a table instead of the menu\n"
         "  --city C           the table's city: LasVegas (default), Singapore, France, London,\n"
         "                     HongKong, MonteCarlo\n"
         "  --min M, --max X   the table's stakes (default 5 to 10000)\n"
         "  --decks D          decks in the shoe, 1 to 8 (default 1)\n"
         "  --theme T          the felt: Green, Red, Blue, Pink, Orange or Purple; it is\n"
         "                     remembered (default: the felt chosen last)\n"
         "  --autoplay N       play N hands headless by a fixed strategy and print a summary\n"
         "  --chips C          the autoplay's starting chips (default: hands x minimum bet, at\n"
         "                     least 5000; with --jobs, each process's share)\n"
         "  --jobs J           share the autoplay out over J processes (1 to 256), seeded from\n"
         "                     --seed, and add up their counts (default 1)\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--demo") {
      o.demo = true;
    } else if (a == "--table") {
      o.table = true;
    } else if (a == "--tables") {
      if (!value(v)) break;
      o.tables = v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        o.error = "--frames takes a whole number of at least 1, not '" + v + "'";
        break;
      }
    } else if (a == "--seed") {
      if (!value(v)) break;
      std::uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        o.error = "--seed takes a whole number, not '" + v + "'";
        break;
      }
      o.seed = seed;
    } else if (a == "--city") {
      if (!value(v)) break;
      const auto city = CityByName(v);
      if (!city) {
        o.error = "--city takes a city of the tables, not '" + v + "'";
        break;
      }
      o.city = *city;
    } else if (a == "--theme") {
      if (!value(v)) break;
      const auto theme = ThemeByName(v);
      if (!theme) {
        o.error = "--theme takes a felt colour, not '" + v + "'";
        break;
      }
      o.theme = *theme;
    } else if (a == "--jobs") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > kMostJobs) {
        o.error = "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" +
                  v + "'";
        break;
      }
    } else if (a == "--min" || a == "--max" || a == "--decks" || a == "--autoplay" ||
               a == "--chips") {
      if (!value(v)) break;
      int n = 0;
      const int lowest = a == "--min" ? 5 : (a == "--chips" ? 0 : 1);
      if (!ParseNumber(v, n) || n < lowest || (a == "--decks" && n > 8)) {
        o.error = a +
                  (a == "--decks" ? " takes a whole number from 1 to 8"
                                  : " takes a whole number of at least " + std::to_string(lowest)) +
                  ", not '" + v + "'";
        break;
      }
      if (a == "--min") o.minimumBet = n;
      if (a == "--max") o.maximumBet = n;
      if (a == "--decks") o.decks = n;
      if (a == "--autoplay") o.autoplay = n;
      if (a == "--chips") o.chips = n;
    } else {
      o.error = "unknown option '" + a + "'";
      break;
    }
  }
  if (o.error.empty() && o.maximumBet < o.minimumBet)
    o.error = "--max must be at least the minimum bet (" + std::to_string(o.minimumBet) + ")";
  if (o.error.empty() && o.jobs > 1 && !o.autoplay) o.error = "--jobs needs --autoplay";
  if (o.error.empty() && !o.screenshot.empty() && o.frames < 0) o.frames = 60;
  return o;
}

}  // namespace app
