/*
 * Builds the leaderboard configuration in layers: empty defaults, then the text members of a JSON
 * file, then environment variables, so that the later layer wins. The checks come last, on the
 * values about to be returned, and only log: a malformed key or an empty URL still reaches the
 * caller. Nothing is kept between calls, so a new call reads the file and the environment again.
 */
#include "online/leaderboard_settings.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "wire/json_reader.h"

namespace online {

namespace {

// Leaves `out` as it was when the key is missing or its value is not text, so a number under
// "base_url" counts as absent.
void ReadText(const wire::Map& map, const char* key, std::string& out) {
  if (const wire::Value* value = map.Find(key))
    if (const std::string* text = value->AsString()) out = *text;
}

// A variable set to empty text counts as unset: the environment can replace a value but not blank
// it.
void Override(const char* variable, std::string& out) {
  if (const char* value = std::getenv(variable); value && *value) out = value;
}

bool IsKey(const std::string& key) {
  if (key.size() != 32) return false;
  // The cast is needed because isxdigit is undefined for negative values other than EOF, which a
  // plain char can hold.
  for (char c : key)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

LeaderboardSettings LoadLeaderboardSettings(const std::filesystem::path& file) {
  LeaderboardSettings settings;
  std::string caFile;
  if (const std::optional<std::string> text = engine::ReadWholeFile(file)) {
    auto value = wire::ReadJson(*text);
    if (value && value->IsMap()) {
      const wire::Map& map = *value->AsMap();
      ReadText(map, "base_url", settings.baseUrl);
      ReadText(map, "public_key", settings.publicKey);
      ReadText(map, "private_key", settings.privateKey);
      ReadText(map, "ca_file", caFile);
    } else {
      engine::Log::Warning("Leaderboard settings: " + file.string() + " is not a JSON object");
    }
  }
  Override("ORVANTA_LEADERBOARD_URL", settings.baseUrl);
  Override("ORVANTA_LEADERBOARD_PUBLIC_KEY", settings.publicKey);
  Override("ORVANTA_LEADERBOARD_PRIVATE_KEY", settings.privateKey);
  Override("ORVANTA_LEADERBOARD_CA_FILE", caFile);
  settings.caFile = caFile;
  if (settings.baseUrl.empty())
    engine::Log::Warning("Leaderboard settings: no service URL; the leaderboard stays offline");
  if (!settings.publicKey.empty() && !IsKey(settings.publicKey))
    engine::Log::Warning("Leaderboard settings: the public key is not 32 hexadecimal digits");
  if (!settings.privateKey.empty() && !IsKey(settings.privateKey))
    engine::Log::Warning("Leaderboard settings: the private key is not 32 hexadecimal digits");
  return settings;
}

LeaderboardSettings LoadLeaderboardSettings() {
  return LoadLeaderboardSettings(engine::AppInfo::PersistentFolder() / "leaderboard.json");
}

}  // namespace online
