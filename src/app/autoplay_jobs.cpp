#include "app/autoplay_jobs.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_progress.h"

namespace app {

namespace {

// How often the parent looks at its stop flag while it waits for a process's counts.
constexpr int kInterruptCheckMs = 100;

// Reads until the end of the pipe, calling `waiting` whenever nothing has come for a while or a
// signal ended the wait.
template <class Waiting>
std::string ReadAll(int fd, const Waiting& waiting) {
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    const int ready = poll(&readable, 1, kInterruptCheckMs);
    if (ready <= 0) {
      if (ready < 0 && errno != EINTR) return text;
      waiting();
      continue;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      return;
  }
}

struct Job {
  pid_t pid = -1;
  int fd = -1;
};

// The hands each process has settled, in memory the processes share, for the progress line.
class SharedCounters {
 public:
  explicit SharedCounters(int count) : size_(sizeof(std::atomic<long long>) * count) {
    void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    counters_ = static_cast<std::atomic<long long>*>(memory);
    for (int i = 0; i < count; ++i) new (&counters_[i]) std::atomic<long long>(0);
  }
  ~SharedCounters() {
    if (counters_) munmap(counters_, size_);
  }
  SharedCounters(const SharedCounters&) = delete;
  SharedCounters& operator=(const SharedCounters&) = delete;
  // None when the memory could not be had: the run goes on without a progress line.
  std::atomic<long long>* Of(int job) const { return counters_ ? &counters_[job] : nullptr; }

 private:
  std::size_t size_;
  std::atomic<long long>* counters_ = nullptr;
};

// A process's Ctrl-C only raises its stop flag, however many times the terminal sends it (to
// the parent and to every process of the run at once): each reports the hands it has settled.
void KeepStoppingOnInterrupt() {
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return;
  action.sa_flags &= ~SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

// The counts travel from a process to the parent as text, one value a line; doubles with every
// digit, so that the merged figures do not depend on how the processes were run.
std::string EncodeAutoplayCounts(const table::AutoplaySummary& s) {
  std::ostringstream out;
  out.precision(17);
  out << s.hands << '\n'
      << s.wins << '\n'
      << s.losses << '\n'
      << s.pushes << '\n'
      << s.naturals << '\n'
      << s.busts << '\n'
      << s.splits << '\n'
      << s.doubles << '\n'
      << s.insuranceTaken << '\n'
      << s.chipsStart << '\n'
      << s.chipsEnd << '\n'
      << s.walletEnd << '\n'
      << s.totalStaked << '\n'
      << s.totalReturned << '\n'
      << s.lowestCash << '\n'
      << s.sumReturn << '\n'
      << s.sumReturnSquares << '\n'
      << s.sumChips << '\n'
      << s.frames << '\n'
      << s.stopReason << '\n';
  return out.str();
}

bool DecodeAutoplayCounts(const std::string& text, table::AutoplaySummary& s) {
  std::istringstream in(text);
  in >> s.hands >> s.wins >> s.losses >> s.pushes >> s.naturals >> s.busts >> s.splits >>
      s.doubles >> s.insuranceTaken >> s.chipsStart >> s.chipsEnd >> s.walletEnd >> s.totalStaked >>
      s.totalReturned >> s.lowestCash >> s.sumReturn >> s.sumReturnSquares >> s.sumChips >>
      s.frames;
  if (!in) return false;
  in.ignore(1);
  std::getline(in, s.stopReason);
  return true;
}

table::AutoplaySummary RunAutoplayShare(const table::AutoplayOptions& options, int jobs, int job,
                                        std::optional<int> chips) {
  table::AutoplayOptions own = options;
  own.hands = table::JobHands(options.hands, jobs, job);
  own.seed = table::JobSeed(options.seed.value_or(0), job);
  own.startingChips = chips ? *chips : table::DefaultStartingChips(own.hands, own.minimumBet);
  own.onHand = nullptr;
  return table::RunAutoplay(own);
}

AutoplayJobsResult RunAutoplayJobs(const table::AutoplayOptions& options, int jobs,
                                   std::optional<int> chips) {
  AutoplayJobsResult result;
  jobs = std::clamp(jobs, 1, std::max(1, options.hands));
  const auto began = std::chrono::steady_clock::now();
  std::fflush(nullptr);  // a child must not write out the parent's buffered output again

  SharedCounters handsDone(jobs);
  std::vector<Job> started(static_cast<std::size_t>(jobs));
  std::vector<table::AutoplaySummary> runs(static_cast<std::size_t>(jobs));
  for (int i = 0; i < jobs; ++i) {
    int fds[2];
    if (pipe(fds) != 0) {
      runs[static_cast<std::size_t>(i)].stopReason = "a process could not be started";
      ++result.failed;
      continue;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      table::AutoplayOptions own = options;
      own.handsDone = handsDone.Of(i);
      KeepStoppingOnInterrupt();
      WriteAll(fds[1], EncodeAutoplayCounts(RunAutoplayShare(own, jobs, i, chips)));
      close(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      runs[static_cast<std::size_t>(i)].stopReason = "a process could not be started";
      ++result.failed;
      continue;
    }
    started[static_cast<std::size_t>(i)] = {pid, fds[0]};
  }

  // Started once every process is: a process forked while the line's thread writes could
  // inherit a held lock.
  std::vector<const std::atomic<long long>*> counters;
  for (int i = 0; i < jobs; ++i)
    if (const auto* counter = handsDone.Of(i)) counters.push_back(counter);
  std::optional<AutoplayProgress> progress;
  progress.emplace(options.hands, std::move(counters));

  // A terminal's Ctrl-C reaches every process of the run; a SIGINT sent to the parent alone
  // (kill PID) is passed on to the processes still playing, once, so that they stop as well and
  // report their hands. One that gets both only raises its flag twice.
  bool forwarded = false;
  const auto forwardInterrupt = [&] {
    if (forwarded || !options.interrupted || !options.interrupted->load()) return;
    forwarded = true;
    for (const Job& job : started)
      if (job.pid > 0) kill(job.pid, SIGINT);
  };
  for (int i = 0; i < jobs; ++i) {
    Job& job = started[static_cast<std::size_t>(i)];
    if (job.pid < 0) continue;
    const std::string text = ReadAll(job.fd, forwardInterrupt);
    close(job.fd);
    int status = 0;
    while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    job.pid = -1;  // reaped: its number may be another process's from now on
    table::AutoplaySummary& run = runs[static_cast<std::size_t>(i)];
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !DecodeAutoplayCounts(text, run)) {
      run = {};
      ++result.failed;
      run.stopReason =
          "process " + std::to_string(i + 1) + " of " + std::to_string(jobs) + " failed";
    }
  }

  progress.reset();
  result.summary = table::MergeAutoplay(runs);
  result.summary.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  table::FinishAutoplaySummary(result.summary);
  return result;
}

}  // namespace app
