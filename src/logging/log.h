// The log the game and the service share: info, warning and error lines to standard error, a
// log file and any capture that a test holds open. Safe to use from several threads.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace logging {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  // False while no line would go anywhere (no standard error, no file, no capture): frequent
  // lines check it first so that their text is not built for nothing.
  static bool Wanted() { return wanted.load(std::memory_order_relaxed); }

  // Appends every later line to this file (created with its folders). An empty path closes it.
  static void OpenFile(const std::filesystem::path& path);
  // Standard error is on by default; tests and simulations turn it off to stay quiet.
  static void SetEchoToStandardError(bool on);
  static bool EchoToStandardError();

 private:
  friend class LogCapture;
  static void UpdateWanted();
  static inline std::atomic<bool> wanted{true};
};

// Records every line written while it lives; safe to use from several threads.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(LogLevel level, std::string_view exactText) const;
  bool ContainsText(std::string_view exactText) const;
  std::size_t Count(LogLevel level, std::string_view exactText) const;
  void Clear();

 private:
  friend class Log;
  void Record(LogLevel level, std::string_view text);
  struct State;
  State* state_;
};

}  // namespace logging
