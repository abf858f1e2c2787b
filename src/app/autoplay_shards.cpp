/*
 * Writes one shard's counts as text and merges such texts into a single summary. ShardFileText
 * puts a header line, partly built by Identity, before the encoded counts; ReadShardFile takes
 * both apart again, and MergeShardFiles accepts the set only if it holds each share of one run
 * exactly once. The header's order is fixed in both the writing and the reading code, so a field
 * added to one must be added to the other.
 */
#include "app/autoplay_shards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "app/autoplay_jobs.h"

namespace app {

namespace {

constexpr const char* kMagic = "orvanta-autoplay-shard";

struct ShardFile {
  Shard shard;
  table::AutoplayOptions run;
  double seconds = 0;
  table::AutoplaySummary counts;
};

// The run's identity as the first line gives it: what every share of one run has in common.
std::string Identity(const table::AutoplayOptions& run) {
  // MergeShardFiles compares these strings to tell whether two files belong to one run, so a
  // setting that is not written here cannot make them differ.
  std::ostringstream out;
  out << "hands " << run.hands << " seed " << run.seed.value_or(0) << " city "
      << static_cast<int>(run.city) << " min " << run.minimumBet << " max " << run.maximumBet
      << " decks " << run.decks << " strategy "
      << (run.strategy == table::AutoplayStrategy::Best ? "best" : "fixed");
  return out.str();
}

std::optional<ShardFile> ReadShardFile(const std::string& text) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  std::istringstream head(text.substr(0, newline));
  ShardFile file;
  // The entries of word take the labels between the values, from "hands" to "seconds"; the values
  // are found by their position.
  std::string magic, of, word[8], strategy;
  int city = 0;
  std::uint64_t seed = 0;
  head >> magic >> file.shard.index >> of >> file.shard.count >> word[0] >> file.run.hands >>
      word[1] >> seed >> word[2] >> city >> word[3] >> file.run.minimumBet >> word[4] >>
      file.run.maximumBet >> word[5] >> file.run.decks >> word[6] >> strategy >> word[7] >>
      file.seconds;
  // The city is checked against the enum's range before it is cast, and an index must lie in 1 to
  // count, which the completeness check in MergeShardFiles relies on.
  if (!head || magic != kMagic || of != "of" || file.shard.index < 1 ||
      file.shard.index > file.shard.count || city < 0 ||
      city > static_cast<int>(VelModel::VelCity::MonteCarlo) ||
      (strategy != "best" && strategy != "fixed"))
    return std::nullopt;
  file.run.seed = seed;
  file.run.city = static_cast<VelModel::VelCity>(city);
  file.run.strategy =
      strategy == "best" ? table::AutoplayStrategy::Best : table::AutoplayStrategy::Fixed;
  if (!DecodeAutoplayCounts(text.substr(newline + 1), file.counts)) return std::nullopt;
  return file;
}

}  // namespace

std::optional<Shard> ParseShard(const std::string& text) {
  Shard shard;
  const char* end = text.data() + text.size();
  // Each number must end exactly where expected: "2/8" stops first at the slash and then at the
  // end of the text, while "2/8x", "0/8" and "9/8" are refused. An index of at least 1 that is no
  // greater than count also rules out a count of zero.
  auto [slash, ec] = std::from_chars(text.data(), end, shard.index);
  if (ec != std::errc() || slash == end || *slash != '/') return std::nullopt;
  auto [last, ec2] = std::from_chars(slash + 1, end, shard.count);
  if (ec2 != std::errc() || last != end || shard.index < 1 || shard.index > shard.count)
    return std::nullopt;
  return shard;
}

std::string ShardFileText(const table::AutoplayOptions& run, Shard shard,
                          const table::AutoplaySummary& counts) {
  char seconds[32];
  // The time goes in the header because EncodeAutoplayCounts does not carry it.
  std::snprintf(seconds, sizeof seconds, "%.3f", counts.seconds);
  return std::string(kMagic) + " " + std::to_string(shard.index) + " of " +
         std::to_string(shard.count) + " " + Identity(run) + " seconds " + seconds + "\n" +
         EncodeAutoplayCounts(counts);
}

MergedShards MergeShardFiles(const std::vector<std::string>& texts) {
  MergedShards merged;
  std::vector<ShardFile> files;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::optional<ShardFile> file = ReadShardFile(texts[i]);
    if (!file) {
      merged.error = "file " + std::to_string(i + 1) + " is not the counts of an autoplay shard";
      return merged;
    }
    // Comparing with the first file is enough to make all of them agree, so its count and run can
    // stand for the whole set below.
    if (!files.empty() && (Identity(file->run) != Identity(files.front().run) ||
                           file->shard.count != files.front().shard.count)) {
      merged.error = "file " + std::to_string(i + 1) + " is a shard of another run";
      return merged;
    }
    files.push_back(std::move(*file));
  }
  if (files.empty()) {
    merged.error = "no shard files";
    return merged;
  }
  // Floating-point sums can depend on the order of adding, so the files are put in share order,
  // whatever order they were given in.
  std::sort(files.begin(), files.end(),
            [](const ShardFile& a, const ShardFile& b) { return a.shard.index < b.shard.index; });
  const int count = files.front().shard.count;
  for (int index = 1; index <= count; ++index) {
    // With a count of 3, files 1 and 3 give "shard 2 of 3 is missing", and files 1, 1 and 3 stop
    // at shard 1, given more than once. As indexes outside the range were refused on reading,
    // passing this loop means exactly count files.
    const auto same = std::count_if(files.begin(), files.end(),
                                    [&](const ShardFile& f) { return f.shard.index == index; });
    if (same != 1) {
      merged.error = "shard " + std::to_string(index) + " of " + std::to_string(count) +
                     (same == 0 ? " is missing" : " is given more than once");
      return merged;
    }
  }
  std::vector<table::AutoplaySummary> runs;
  double seconds = 0;
  for (const ShardFile& file : files) {
    runs.push_back(file.counts);
    seconds = std::max(seconds, file.seconds);  // shards run side by side
  }
  merged.run = files.front().run;
  merged.summary = table::MergeAutoplay(runs);
  merged.summary.seconds = seconds;
  // Comes after the merge and after seconds is set, the same order as in RunAutoplayJobs.
  table::FinishAutoplaySummary(merged.summary);
  return merged;
}

}  // namespace app
