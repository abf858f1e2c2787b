// The game executable: reads the command line and runs the mode it asks for.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_modes.h"
#include "engine/core/app_info.h"
#include "online/leaderboard_client.h"

int main(int argc, char** argv) {
  const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "orvanta: %s\n%s", options.error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options.version) {
    std::printf("orvanta %s\n", engine::AppInfo::Version().c_str());
    return 0;
  }
  // A fixed deal order is a test or a simulation, never a result for the leaderboard.
  if (options.seed) online::LeaderboardClient::SetSavesAllowed(false);

  if (options.history || options.verifyHistory) return app::RunHistoryCommand(options);
  if (options.strategyTable) return app::PrintStrategyTable(options);
  if (!options.merge.empty()) return app::MergeAutoplayShards(options);
  if (options.autoplay && options.shard) return app::RunAutoplayShard(options);
  if (options.autoplay && options.jobs > 1) return app::RunAutoplayOverJobs(options);
  if (options.autoplay) return app::RunAutoplayHere(options);
  return app::RunGame(options);
}
