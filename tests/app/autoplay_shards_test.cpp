// A seeded autoplay played as shards, one after another, and merged from their files gives the
// summary of the same run over as many processes; files that are not every share of one run
// are refused.
#include "app/autoplay_shards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_jobs.h"
#include "app/options.h"
#include "engine/core/log.h"

namespace {

table::AutoplayOptions SeededRun() {
  table::AutoplayOptions options;
  options.hands = 301;
  options.seed = 43;
  options.minimumBet = 10;
  options.maximumBet = 1000;
  options.decks = 2;
  return options;
}

// Plays each share in turn and returns its file text, in shard order. Shards are numbered from 1
// in the files but from 0 when played: shard 1 of 3 is share 0, shard 3 of 3 is share 2.
std::vector<std::string> ShardFiles(const table::AutoplayOptions& run, int count) {
  std::vector<std::string> files;
  for (int index = 1; index <= count; ++index)
    files.push_back(app::ShardFileText(run, {index, count},
                                       app::RunAutoplayShare(run, count, index - 1, std::nullopt)));
  engine::Log::SetEchoToStandardError(false);
  return files;
}

// Works on its own copy of the summary, so the caller's keeps its measured time. The time is
// replaced before finishing, so that figures derived from it agree between two runs.
std::string Printed(table::AutoplaySummary summary, const table::AutoplayOptions& run) {
  summary.seconds = 1;  // the speed is the one figure that depends on the machine
  table::FinishAutoplaySummary(summary);
  return table::FormatAutoplaySummary(summary, run);
}

TEST(AutoplayShards, ShardsMergedInAnyOrderGiveTheSummaryOfTheJobs) {
  const table::AutoplayOptions run = SeededRun();
  std::vector<std::string> files = ShardFiles(run, 3);
  // Leaves the files in the order 3, 2, 1, so the merge has to go by the shard number inside each
  // file and not by its position.
  std::swap(files[0], files[2]);
  const app::MergedShards merged = app::MergeShardFiles(files);
  ASSERT_EQ(merged.error, "");
  const app::AutoplayJobsResult jobs = app::RunAutoplayJobs(run, 3, std::nullopt);
  engine::Log::SetEchoToStandardError(false);
  ASSERT_EQ(jobs.failed, 0);
  // The merged side is printed with the options read back from the files, not with the ones the
  // test began with, so an option lost on the way that shows in the text fails here too.
  EXPECT_EQ(Printed(merged.summary, merged.run), Printed(jobs.summary, run));
  EXPECT_EQ(merged.summary.hands, 301);
}

TEST(AutoplayShards, FilesThatAreNotEveryShareOfOneRunAreRefused) {
  const table::AutoplayOptions run = SeededRun();
  const std::vector<std::string> files = ShardFiles(run, 2);
  table::AutoplayOptions other = run;
  other.seed = 44;
  // Labelled 2 of 2, it would complete the set begun by the first file. Only the seed, 44 instead
  // of 43, makes it part of another run, and its empty counts are never reached.
  const std::string otherRun = app::ShardFileText(other, {2, 2}, {});
  struct Case {
    std::vector<std::string> files;
    const char* error;
  };
  // The second case holds every share and still fails, because a share given twice would count its
  // hands twice. The file numbers in the messages count from 1 in the order given.
  for (const Case& c : {
           Case{{files[0]}, "shard 2 of 2 is missing"},
           Case{{files[0], files[0], files[1]}, "shard 1 of 2 is given more than once"},
           Case{{files[0], otherRun}, "file 2 is a shard of another run"},
           Case{{files[0], "hands 3\n"}, "file 2 is not the counts of an autoplay shard"},
           Case{{}, "no shard files"},
       })
    EXPECT_EQ(app::MergeShardFiles(c.files).error, c.error);
}

TEST(AutoplayShards, TheCommandLineNamesTheShareAndTheFilesToMerge) {
  const app::Options shard =
      app::ParseOptions({"--autoplay", "100", "--seed", "1", "--shard", "2/8", "--counts", "x"});
  ASSERT_EQ(shard.error, "");
  // The pair keeps the numbering of the command line, from 1, so 2/8 is read as shard 2 and not as
  // share 1.
  EXPECT_EQ(shard.shard, std::pair(2, 8));
  EXPECT_EQ(shard.shardFile, "x");
  EXPECT_EQ(app::ParseOptions({"--merge", "a", "b", "c"}).merge,
            (std::vector<std::string>{"a", "b", "c"}));
  // After the missing seed come a shard number above the count, fewer hands than shards (5 for 8),
  // a shard combined with several jobs, and a merge combined with a new run.
  for (const std::vector<std::string>& refused : {
           std::vector<std::string>{"--autoplay", "100", "--shard", "2/8"},  // no seed
           {"--autoplay", "100", "--seed", "1", "--shard", "9/8"},
           {"--autoplay", "5", "--seed", "1", "--shard", "1/8"},
           {"--autoplay", "100", "--seed", "1", "--shard", "1/2", "--jobs", "2"},
           {"--merge", "a", "--autoplay", "100"},
       })
    EXPECT_NE(app::ParseOptions(refused).error, "") << refused.back();
}

}  // namespace
