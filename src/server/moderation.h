// The operator's commands on a store that a service may be serving at the same time: remove
// a player's record, set or reset its points, ban or unban a player id, list the largest
// recent rises. Each change is one transaction that keeps the record, its field rows (and
// so every index) in step, and writes an audit row beside it; the log gets the same line.
#pragma once

#include <cstdint>
#include <string>

#include "server/expected.h"
#include "server/sql_moderation.h"
#include "server/storage.h"

namespace server {

struct ModerationCommand {
  enum class Action { Remove, SetPoints, Ban, Unban, Rises };
  Action action = Action::Rises;
  RecordKey key;            // Rises: the game and table only
  std::int64_t points = 0;  // SetPoints
  std::string reason;       // Ban
  std::int64_t limit = 20;  // Rises: how many
  std::string by;           // who runs it, for the audit
  std::int64_t now = 0;     // seconds since 1970, UTC
};

// What to print: the outcome, or for Rises one line per record ("RISE<TAB>POINTS<TAB>
// PLAYERID<TAB>NAME"). A failure says why when the store failed or nothing matched.
Expected<std::string> RunModeration(Storage& storage, const ModerationCommand& command);

}  // namespace server
