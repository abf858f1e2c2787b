// The lobby's row of player tiles: other players of the all-time leaderboard, filled up with
// built-in profiles, refreshed one second after the lobby opens and five seconds after every
// refresh; and the detail panel of one listed player.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "engine/ui/text_view.h"
#include "online/leaderboard_player.h"
#include "online/online_player.h"
#include "online/statistic_view.h"

namespace VelController {

class VelOnlinePlayerController : public engine::Component {
 public:
  // --- set by the scene ---
  std::vector<engine::Ref<VelModel::VelOnlinePlayer>> OnlinePlayers;
  engine::Ref<VelModel::VelPlayer> PlayerProfile;  // in the detail panel
  engine::Ref<engine::TextView> PlayerName, PlayerLevel, PlayerChips;
  std::vector<engine::Ref<VelModel::VelStatisticView>> StatisticViews;

  // Fills the detail panel from the player on the tile at that position of the last refresh;
  // nothing for a position outside it.
  void DisplayPlayerStatistics(int playerIndex);

  // For checks: the players put on tiles in the last refresh, in tile order.
  const std::vector<VelModel::VelLeaderboardPlayer>& Players() const { return players; }
  bool Refreshing() const { return refreshCycle.Running(); }
  // How many refreshes have ended (a failed list ends one too).
  int RefreshesEnded() const { return refreshesEnded; }

 protected:
  void OnStart() override;
  void OnFixedStep(float dt) override;

 private:
  using Self = engine::Ref<VelOnlinePlayerController>;
  static engine::Sequence RefreshCycle(Self self, double delay);
  void Fetch();
  void CreateOfflinePlayers();
  // Positions in playerList of the candidates that no tile after this one shows.
  std::vector<std::size_t> FreeCandidates(std::size_t tile) const;
  static std::string FacebookIdentifierOf(const VelModel::VelLeaderboardPlayer& record);

  bool fetchingPlayers = false;
  int refreshesEnded = 0;
  engine::SequenceHandle refreshCycle;
  // The candidates of the current refresh, by service identity, in the order they came.
  std::vector<std::pair<std::string, VelModel::VelLeaderboardPlayer>> playerList;
  std::vector<VelModel::VelLeaderboardPlayer> players;
  std::vector<VelModel::VelLeaderboardPlayer> offlinePlayers;
};

}  // namespace VelController
