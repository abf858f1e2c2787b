// The game's autoplay stopped by Ctrl-C: the whole process group gets SIGINT, as from a terminal,
// or the game's own process alone does (kill PID), and the game prints the summary of the hands
// it settled, marked as partial, with the chips adding up, and ends as a process stopped by
// Ctrl-C does.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"

namespace {

// Starts the game in a process group of its own, interrupts the group (or the game's process
// alone) after a while and reads what it printed. A run still going a minute later is killed,
// group and all, so that one that does not stop fails instead of holding up the test.
std::pair<int, std::string> Interrupted(std::vector<std::string> args, bool wholeGroup) {
  const process_test::Child child =
      process_test::StartChild(ORVANTA_GAME_BINARY, std::move(args), true);
  if (child.pid < 0) return {-1, ""};
  // Long enough for the table to open and play, even in a sanitizer build.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  kill(wholeGroup ? -child.pid : child.pid, SIGINT);
  std::promise<void> ended;
  std::thread watchdog([&child, done = ended.get_future()] {
    if (done.wait_for(std::chrono::minutes(1)) == std::future_status::timeout)
      kill(-child.pid, SIGKILL);
  });
  auto result = process_test::FinishChild(child);
  ended.set_value();
  watchdog.join();
  return result;
}

long long Number(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return std::stoll(digits);
}

TEST(Interrupt, CtrlCPrintsThePartialSummaryOfTheHandsSettled) {
  struct Case {
    std::string jobs;
    bool wholeGroup;
  };
  for (const Case& c : {Case{"1", true}, Case{"2", true}, Case{"2", false}}) {
    SCOPED_TRACE("--jobs " + c.jobs + (c.wholeGroup ? ", the group" : ", the game alone"));
    const auto [status, out] = Interrupted({"--headless", "--autoplay", "2000000000", "--seed", "7",
                                            "--jobs", c.jobs, "--chips", "1000000000"},
                                           c.wholeGroup);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::smatch hands, chips, money;
    ASSERT_TRUE(std::regex_search(
        out, hands, std::regex("hands +(\\d+), stopped: interrupted, the summary is partial")))
        << out;
    EXPECT_GT(std::stoll(hands[1]), 0);
    EXPECT_LT(std::stoll(hands[1]), 2000000000LL);
    // start - staked + paid = wallet, the wallet being the chips at the end less the next bet.
    ASSERT_TRUE(
        std::regex_search(out, chips,
                          std::regex("chips at start +([\\d,]+)\\n +chips at end +([\\d,]+) "
                                     "\\(([\\d,]+) of them bet")));
    ASSERT_TRUE(std::regex_search(out, money, std::regex("staked, paid +([\\d,]+), ([\\d,]+)")));
    EXPECT_EQ(Number(chips[1]) - Number(money[1]) + Number(money[2]),
              Number(chips[2]) - Number(chips[3]));
  }
}

}  // namespace
