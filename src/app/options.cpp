#include "app/options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* Usage() {
  return "usage: orvanta [--demo] [--headless] [--seed S] [--frames N] [--screenshot FILE.png]\n"
         "  --demo             the engine's demo scene instead of the game\n"
         "  --headless         no window: run on the virtual clock\n"
         "  --seed S           seed the shared random generator (default: system entropy)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  save the last frame as a PNG picture\n";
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
    } else {
      o.error = "unknown option '" + a + "'";
      break;
    }
  }
  if (o.error.empty() && !o.screenshot.empty() && o.frames < 0) o.frames = 60;
  return o;
}

}  // namespace app
