/*
 * Splits an autoplay run over forked child processes and merges their counts into one summary. The
 * parent forks each child with its own pipe; the child plays its share of the hands, writes its
 * summary as text and exits. The parent then reads the pipes in job order, reaps each child and
 * decodes its text into that job's slot. A job that cannot start or finish leaves a slot with only
 * a stop reason and adds to the failed count, while the others still merge.
 */
#include "app/autoplay_jobs.h"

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

namespace app {

namespace {

// The counts travel from a process to the parent as text, one value a line; doubles with every
// digit, so that the merged figures do not depend on how the processes were run.
std::string Encode(const table::AutoplaySummary& s) {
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

// Reads the values in the exact order Encode writes them, so a field added to one must be added to
// the other at the same place.
bool Decode(const std::string& text, table::AutoplaySummary& s) {
  std::istringstream in(text);
  in >> s.hands >> s.wins >> s.losses >> s.pushes >> s.naturals >> s.busts >> s.splits >>
      s.doubles >> s.insuranceTaken >> s.chipsStart >> s.chipsEnd >> s.walletEnd >> s.totalStaked >>
      s.totalReturned >> s.lowestCash >> s.sumReturn >> s.sumReturnSquares >> s.sumChips >>
      s.frames;
  if (!in) return false;
  // Extraction stops before the newline that ends the frames value; without this skip getline
  // would return an empty stop reason.
  in.ignore(1);
  std::getline(in, s.stopReason);
  return true;
}

// Reads until end of file, which comes only when every copy of the pipe's write end is closed.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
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

}  // namespace

AutoplayJobsResult RunAutoplayJobs(const table::AutoplayOptions& options, int jobs,
                                   std::optional<int> chips) {
  AutoplayJobsResult result;
  // At least one hand per process: 8 jobs for 3 hands become 3, and 0 hands still give one job.
  jobs = std::clamp(jobs, 1, std::max(1, options.hands));
  const std::uint64_t seed = options.seed.value_or(0);
  const auto began = std::chrono::steady_clock::now();
  std::fflush(nullptr);  // a child must not write out the parent's buffered output again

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
      own.hands = table::JobHands(options.hands, jobs, i);
      own.seed = table::JobSeed(seed, i);
      own.startingChips = chips ? *chips : table::DefaultStartingChips(own.hands, own.minimumBet);
      own.onHand = nullptr;
      WriteAll(fds[1], Encode(table::RunAutoplay(own)));
      close(fds[1]);
      // Ends the child without running the exit handlers it inherited from the parent.
      _exit(0);
    }
    // Closed before the next fork, so that no later child inherits this write end and holds back
    // the end of file.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      runs[static_cast<std::size_t>(i)].stopReason = "a process could not be started";
      ++result.failed;
      continue;
    }
    started[static_cast<std::size_t>(i)] = {pid, fds[0]};
  }

  for (int i = 0; i < jobs; ++i) {
    Job& job = started[static_cast<std::size_t>(i)];
    if (job.pid < 0) continue;
    // Read before waitpid, since a child blocked on a full pipe would never exit.
    const std::string text = ReadAll(job.fd);
    close(job.fd);
    int status = 0;
    while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    table::AutoplaySummary& run = runs[static_cast<std::size_t>(i)];
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(text, run)) {
      // A failed Decode may have filled some fields, so the slot is cleared before the merge.
      run = {};
      ++result.failed;
      run.stopReason =
          "process " + std::to_string(i + 1) + " of " + std::to_string(jobs) + " failed";
    }
  }

  result.summary = table::MergeAutoplay(runs);
  // The encoded text carries no time, so this is the wall time from before the first fork to after
  // the last child.
  result.summary.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  table::FinishAutoplaySummary(result.summary);
  return result;
}

}  // namespace app
