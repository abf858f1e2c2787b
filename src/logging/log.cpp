/*
 * Sends each log line to standard error, to a file and to the open captures, whichever are in use.
 * All three hang on one shared sink behind one mutex, and a change to them refreshes the flag that
 * Log::Wanted reads without locking. Each capture has a second mutex for its own lines. Writing
 * takes the sink's lock first and the capture's second, so code holding a capture's lock must not
 * log.
 */
#include "logging/log.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <mutex>

namespace logging {

namespace {

struct Sink {
  std::mutex mutex;
  bool echo = true;
  std::ofstream file;
  // Not owned: a capture adds itself when constructed and removes itself when destroyed.
  std::vector<LogCapture*> captures;
};

// Built on first use, which also serves code that logs during static initialisation.
Sink& TheSink() {
  static Sink sink;
  return sink;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.echo) std::cerr << '[' << LogLevelName(level) << "] " << text << '\n';
  if (sink.file.is_open()) {
    sink.file << '[' << LogLevelName(level) << "] " << text << '\n';
    // Flushed line by line, so that the last lines have left the program's buffer if it ends
    // abruptly.
    sink.file.flush();
  }
  for (LogCapture* capture : sink.captures) capture->Record(level, text);
}

// Called with the sink's lock held.
void Log::UpdateWanted() {
  // Relaxed order is enough, as the flag only spares work; Write looks at the real destinations
  // under the lock.
  const Sink& sink = TheSink();
  wanted.store(sink.echo || sink.file.is_open() || !sink.captures.empty(),
               std::memory_order_relaxed);
}

void Log::OpenFile(const std::filesystem::path& path) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.file.is_open()) sink.file.close();
  if (!path.empty()) {
    // Takes the error instead of throwing. If the file cannot be opened it stays closed, and Write
    // passes it over.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    sink.file.open(path, std::ios::app);
  }
  UpdateWanted();
}

void Log::SetEchoToStandardError(bool on) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.echo = on;
  UpdateWanted();
}

bool Log::EchoToStandardError() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  return sink.echo;
}

// Has its own lock, so a test can read the lines while other threads are logging.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.captures.push_back(this);
  Log::UpdateWanted();
}

// Leaves the list under the sink's lock before the state is deleted. A Write in progress holds
// that lock, so none can still be recording into the freed state.
LogCapture::~LogCapture() {
  {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    std::erase(sink.captures, this);
    Log::UpdateWanted();
  }
  delete state_;
}

void LogCapture::Record(LogLevel level, std::string_view text) {
  std::lock_guard lock(state_->mutex);
  // Copies the text, because the view is only good during the call.
  state_->lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  // Returns a copy, which later lines do not change.
  return state_->lines;
}

// Matches the whole text, not a part of it.
std::size_t LogCapture::Count(LogLevel level, std::string_view exactText) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(
      std::count_if(state_->lines.begin(), state_->lines.end(),
                    [&](const LogLine& l) { return l.level == level && l.text == exactText; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view exactText) const {
  return Count(level, exactText) > 0;
}

bool LogCapture::ContainsText(std::string_view exactText) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->lines.begin(), state_->lines.end(),
                     [&](const LogLine& l) { return l.text == exactText; });
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace logging
