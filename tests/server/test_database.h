// The store a test runs on, by its parameter: a SQLite file in the test's folder, or the
// throwaway PostgreSQL of tests/server/with_postgres.sh (nullopt without one: skip the test).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

inline std::optional<std::string> TestDatabase(const std::string& store,
                                               const std::filesystem::path& dir) {
  if (store != "postgresql") return (dir / "scores.sqlite").string();
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}
