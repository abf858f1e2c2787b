// What a normal start of the game writes to its log: each expected condition once. The game runs
// headless in a fresh folder of its own, without a leaderboard service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& line) {
  int count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    ++count;
  return count;
}

TEST(StartLog, AGameWithoutAServiceSaysSoOnce) {
  const fs::path folder =
      fs::temp_directory_path() / ("orvanta_start_log_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  unsetenv("ORVANTA_LEADERBOARD_URL");
  // The menu's first frames: sign-in, lobby and the first refresh of its players.
  const auto [status, out] =
      process_test::RunChild(ORVANTA_GAME_BINARY, {"--headless", "--frames", "240"});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  std::ifstream file(folder / "orvanta" / "orvanta.log");
  std::stringstream log;
  log << file.rdbuf();
  EXPECT_EQ(Count(log.str(), "Leaderboard settings: no service URL"), 1) << log.str();
  EXPECT_GE(Count(log.str(), "The leaderboard service is not configured"), 1)
      << "the menu asked the service\n"
      << log.str();
  fs::remove_all(folder);
}

}  // namespace
