// The autoplay shared out over processes: the merged summary is exactly the sum of the
// processes' own runs, chips stay conserved across the merge, and the command line asks for it.
#include "app/autoplay_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "engine/core/log.h"

namespace {

// The 301 hands do not divide evenly by three, so the shares of three processes cannot all be
// equal. The starting chips are left at their default here, and the tests that play a run
// themselves fill them in.
table::AutoplayOptions Table() {
  table::AutoplayOptions options;
  options.hands = 301;
  options.seed = 41;
  options.minimumBet = 10;
  options.maximumBet = 1000;
  return options;
}

TEST(AutoplayJobs, TheMergedSummaryIsTheSumOfEachProcesssOwnRun) {
  const table::AutoplayOptions options = Table();
  const app::AutoplayJobsResult result = app::RunAutoplayJobs(options, 3, std::nullopt);
  engine::Log::SetEchoToStandardError(false);
  ASSERT_EQ(result.failed, 0);

  // Plays the three shares again inside this process, each from its own number of hands and its
  // own seed, to build the sum that the merged result must equal.
  std::vector<table::AutoplaySummary> runs;
  for (int job = 0; job < 3; ++job) {
    table::AutoplayOptions own = options;
    own.hands = table::JobHands(options.hands, 3, job);
    own.seed = table::JobSeed(*options.seed, job);
    // Worked out from the share's hands and not the full 301, so the share's hands must be set
    // first. With these options it comes to 5,000 for each process, which the check on chipsStart
    // below relies on.
    own.startingChips = table::DefaultStartingChips(own.hands, own.minimumBet);
    runs.push_back(table::RunAutoplay(own));
  }
  engine::Log::SetEchoToStandardError(false);
  table::AutoplaySummary expected = table::MergeAutoplay(runs);
  table::AutoplaySummary got = result.summary;
  // The speed is the one figure that depends on the machine.
  expected.seconds = got.seconds = 1;
  // Finished only after both times are set to 1, so whatever is derived from the time comes out
  // equal on both sides.
  table::FinishAutoplaySummary(expected);
  table::FinishAutoplaySummary(got);
  EXPECT_EQ(table::FormatAutoplaySummary(got, options),
            table::FormatAutoplaySummary(expected, options));

  const table::AutoplaySummary& s = result.summary;
  EXPECT_EQ(s.hands, 301);
  EXPECT_EQ(s.processes, 3);
  EXPECT_EQ(s.chipsStart, 3 * 5000);
  // Three wallets of 5,000 go in. What came back less what was staked must explain the whole
  // difference to the final wallets, or the merge lost or invented chips.
  EXPECT_EQ(s.chipsStart + s.totalReturned - s.totalStaked, s.walletEnd);
  EXPECT_EQ(s.wins + s.losses + s.pushes, s.hands);
  // The comparison above would still pass if JobSeed gave every job the same seed, since the
  // expected sum uses it too. This check catches that.
  EXPECT_NE(runs[0].sumReturn, runs[1].sumReturn) << "each process plays hands of its own";
}

TEST(AutoplayJobs, OneProcessPlaysThePlainRun) {
  table::AutoplayOptions options = Table();
  // Set before both runs, so the plain run and the single job start from the same wallet.
  options.startingChips = table::DefaultStartingChips(options.hands, options.minimumBet);
  const table::AutoplaySummary plain = table::RunAutoplay(options);
  const app::AutoplayJobsResult one = app::RunAutoplayJobs(options, 1, std::nullopt);
  engine::Log::SetEchoToStandardError(false);
  EXPECT_EQ(one.summary.hands, plain.hands);
  EXPECT_EQ(one.summary.walletEnd, plain.walletEnd);
  EXPECT_EQ(one.summary.sumReturn, plain.sumReturn);
  EXPECT_EQ(one.summary.frames, plain.frames);
}

TEST(AutoplayJobs, TheCommandLineAsksForProcesses) {
  EXPECT_EQ(app::ParseOptions({"--headless", "--autoplay", "10", "--jobs", "8"}).jobs, 8);
  EXPECT_EQ(app::ParseOptions({}).jobs, 1);
  // 0 and 257 lie just outside the accepted range of 1 to 256, and the whole message is compared,
  // including the refused text.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--autoplay", "10", "--jobs", "0"}, "--jobs takes a whole number from 1 to 256, not '0'"},
      {{"--autoplay", "10", "--jobs", "257"},
       "--jobs takes a whole number from 1 to 256, not '257'"},
      {{"--jobs", "4"}, "--jobs needs --autoplay"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(app::ParseOptions(args).error, error);
}

}  // namespace
