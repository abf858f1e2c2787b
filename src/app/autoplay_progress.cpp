/*
 * Draws a progress line on standard error from a background thread and turns the first SIGINT into
 * an atomic flag. The constructor starts the thread only on a terminal; Draw then sums the
 * counters, formats them and overwrites the line in place until the destructor sets stop_ and
 * joins. The counters are reached through pointers, so they must outlive the object. The signal
 * half is separate and shares only g_interruptFlag with its handler.
 */
#include "app/autoplay_progress.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "model/number_format.h"

namespace app {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

// A signal handler gets no argument of its own, so the flag it raises has to be reachable from a
// global.
std::atomic<bool>* g_interruptFlag = nullptr;

void OnInterrupt(int /*signal*/) {
  // A lock-free store: safe in a signal handler.
  if (g_interruptFlag) g_interruptFlag->store(true, std::memory_order_relaxed);
}

void WriteToStandardError(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string FormatAutoplayProgress(long long done, long long total, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::string line = "  " + VelModel::FormatN0(done) + " of " + VelModel::FormatN0(total) +
                     " hands, " + VelModel::FormatN0(static_cast<long long>(rate)) + " a second";
  if (rate > 0 && done < total) {
    // Rounded to the nearest second: 100 of 1,000 hands in 10 seconds is a rate of 10, so 900 / 10
    // gives 90, shown as "1 min 30 s left". The test above keeps a zero rate out of the division.
    const long long left = static_cast<long long>(static_cast<double>(total - done) / rate + 0.5);
    line += ", ";
    if (left >= 3600) line += std::to_string(left / 3600) + " h ";
    if (left >= 60) line += std::to_string(left / 60 % 60) + " min ";
    line += std::to_string(left % 60) + " s left";
  }
  return line;
}

AutoplayProgress::AutoplayProgress(long long totalHands,
                                   std::vector<const std::atomic<long long>*> counters)
    : total_(totalHands), counters_(std::move(counters)) {
  if (!isatty(STDERR_FILENO)) return;
  // The line's thread leaves Ctrl-C to the thread that plays, whose waits it ends.
  sigset_t interrupt, before;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  // A new thread inherits its creator's signal mask, so SIGINT is blocked just around the creation
  // and the old mask is put back after it.
  pthread_sigmask(SIG_BLOCK, &interrupt, &before);
  thread_ = std::thread([this] { Draw(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

AutoplayProgress::~AutoplayProgress() {
  if (!thread_.joinable()) return;
  {
    // Set under the mutex so that Draw cannot check stop_, miss the wake-up and then sleep on.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AutoplayProgress::Draw() {
  const auto began = std::chrono::steady_clock::now();
  std::size_t lastWidth = 0;
  std::unique_lock lock(mutex_);
  // False means the wait timed out and a redraw is due. The first line comes after one full
  // interval, so a shorter run draws nothing.
  while (!wake_.wait_for(lock, kRedrawEvery, [this] { return stop_; })) {
    long long done = 0;
    for (const auto* counter : counters_) done += counter->load(std::memory_order_relaxed);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::string line = FormatAutoplayProgress(done, total_, seconds);
    const std::size_t width = line.size();
    if (width < lastWidth) line.append(lastWidth - width, ' ');  // over a longer line before
    lastWidth = width;
    WriteToStandardError("\r" + line);
  }
  if (lastWidth > 0) WriteToStandardError("\r" + std::string(lastWidth, ' ') + "\r");
}

void RaiseFlagOnInterrupt(std::atomic<bool>& flag) {
  // Set before the handler is installed, so that a signal arriving at once finds the flag.
  g_interruptFlag = &flag;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;  // the second Ctrl-C ends the process
  sigaction(SIGINT, &action, nullptr);
}

void EndOnInterrupt() {
  signal(SIGINT, SIG_DFL);
  g_interruptFlag = nullptr;
}

}  // namespace app
