// A long autoplay seen from a terminal: one line on standard error, drawn again a few times a
// second, with the hands done, the hands a second and the time left; and Ctrl-C, which asks the
// run to stop after its frame so that the summary of the hands so far can be printed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

// The progress line: "  12,345 of 300,000 hands, 98,765 a second, 3 s left".
std::string FormatAutoplayProgress(long long done, long long total, double seconds);

// While it lives, draws the line from the sum of the counters, when standard error is a
// terminal (nothing otherwise); it clears the line when it goes.
class AutoplayProgress {
 public:
  AutoplayProgress(long long totalHands, std::vector<const std::atomic<long long>*> counters);
  ~AutoplayProgress();
  AutoplayProgress(const AutoplayProgress&) = delete;
  AutoplayProgress& operator=(const AutoplayProgress&) = delete;

 private:
  void Draw();

  long long total_;
  std::vector<const std::atomic<long long>*> counters_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

// From now on the first Ctrl-C (SIGINT) raises the flag instead of ending the process; a second
// one ends it as usual. The flag must outlive the process's run.
void RaiseFlagOnInterrupt(std::atomic<bool>& flag);
// Ctrl-C ends the process again.
void EndOnInterrupt();

}  // namespace app
