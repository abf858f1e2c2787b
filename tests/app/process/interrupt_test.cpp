// The game's autoplay stopped by Ctrl-C: the whole process group gets SIGINT, as from a terminal,
// and the game prints the summary of the hands it settled, marked as partial, with the chips
// adding up, and ends as a process stopped by Ctrl-C does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Finished {
  int status = 0;
  std::string out;
};

// Starts the game in a process group of its own, interrupts the group after a while and reads
// what it printed.
Finished Interrupted(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(ORVANTA_GAME_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(ORVANTA_GAME_BINARY, argv.data());
    _exit(127);
  }
  setpgid(child, child);
  close(out[1]);
  // Long enough for the table to open and play, even in a sanitizer build.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  kill(-child, SIGINT);
  Finished run;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

long long Number(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return std::stoll(digits);
}

TEST(Interrupt, CtrlCPrintsThePartialSummaryOfTheHandsSettled) {
  for (const std::string jobs : {"1", "2"}) {
    SCOPED_TRACE("--jobs " + jobs);
    const Finished run = Interrupted({"--headless", "--autoplay", "2000000000", "--seed", "7",
                                      "--jobs", jobs, "--chips", "1000000000"});
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 130);
    std::smatch hands, chips, money;
    ASSERT_TRUE(std::regex_search(
        run.out, hands, std::regex("hands +(\\d+), stopped: interrupted, the summary is partial")))
        << run.out;
    EXPECT_GT(std::stoll(hands[1]), 0);
    EXPECT_LT(std::stoll(hands[1]), 2000000000LL);
    // start - staked + paid = wallet, the wallet being the chips at the end less the next bet.
    ASSERT_TRUE(
        std::regex_search(run.out, chips,
                          std::regex("chips at start +([\\d,]+)\\n +chips at end +([\\d,]+) "
                                     "\\(([\\d,]+) of them bet")));
    ASSERT_TRUE(
        std::regex_search(run.out, money, std::regex("staked, paid +([\\d,]+), ([\\d,]+)")));
    EXPECT_EQ(Number(chips[1]) - Number(money[1]) + Number(money[2]),
              Number(chips[2]) - Number(chips[3]));
  }
}

}  // namespace
