// Where the leaderboard service is and the game's keys for it: a settings file in the
// persistent folder, each value overridable from the environment.
#pragma once

#include <filesystem>
#include <string>

namespace online {

struct LeaderboardSettings {
  std::string baseUrl;
  std::string publicKey;
  std::string privateKey;
  // Certificate authorities to trust for the service instead of the system's (tests, staging).
  std::filesystem::path caFile;
};

// Reads the JSON object in `file` ("base_url", "public_key", "private_key", "ca_file"; a
// missing file is no error), then lets ORVANTA_LEADERBOARD_URL, ORVANTA_LEADERBOARD_PUBLIC_KEY,
// ORVANTA_LEADERBOARD_PRIVATE_KEY and ORVANTA_LEADERBOARD_CA_FILE replace each value. Problems
// are logged as warnings; the private key never is.
LeaderboardSettings LoadLeaderboardSettings(const std::filesystem::path& file);
// The same from "leaderboard.json" in the application's persistent folder.
LeaderboardSettings LoadLeaderboardSettings();

}  // namespace online
