// An online backup of a SQLite store, taken beside the service that keeps saving to it:
// SQLite's backup API copies one consistent snapshot (a read transaction in the journal, which
// never holds up the writer) into a new file, which then stands on its own (no journal).
#pragma once

#include <cstdint>
#include <filesystem>

#include "server/expected.h"

namespace server {

struct BackupReport {
  std::int64_t pages = 0;
  std::int64_t bytes = 0;
};

// Copies `source` into `destination` (replaced whole once the copy is complete and checked,
// created owner-only: it holds every player's record). On a failure `destination` is left as
// it was.
Expected<BackupReport> BackupSqlite(const std::filesystem::path& source,
                                    const std::filesystem::path& destination);

}  // namespace server
