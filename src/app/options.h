// The command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool demo = false;
  bool headless = false;
  bool help = false;
  std::string screenshot;
  int frames = -1;
  std::optional<std::uint64_t> seed;
  std::string error;  // set when the command line could not be read
};

Options ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace app
