// The shared leaderboard object: awards experience for game events, moves the player up the
// levels, and holds the level thresholds delivered as a remote setting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/experience_events.h"

namespace VelModel {
class VelLeaderboardPlayer;
}

namespace VelController {

// One per process, created on the first Shared() and never destroyed. Main thread only.
//
// The leaderboard-record side (fetching the local player's record, listing players, the
// service client's set-up) joins this class later; until then LocalPlayer() is always empty and
// XP awards are kept locally only.
class VelLeaderboards {
 public:
  // Created on first access: reads the thresholds, then follows "VelRSDidUpdateSettings" on the
  // event bus to read them again after every settings refresh.
  static VelLeaderboards& Shared();

  VelLeaderboards(const VelLeaderboards&) = delete;
  VelLeaderboards& operator=(const VelLeaderboards&) = delete;

  // Entry i is the XP total at which level i + 1 ends and level i + 2 begins. Unset until a
  // threshold list of at least two pieces has been read.
  std::optional<std::vector<std::int32_t>> levels;

  // The local player's leaderboard record, or none (always none for now).
  VelModel::VelLeaderboardPlayer* LocalPlayer() const { return localPlayer.get(); }

  // Awards the event's XP through RewardPoints; an event outside the table earns nothing.
  void RewardPointsForEvent(VelModel::VelLEvents gameEvent);
  // Adds a positive reward to the stored XP, advances the stored level by at most one step
  // (raising the level-up flag when it does) and saves the local record. A reward of 0 or less
  // does nothing.
  void RewardPoints(std::int32_t reward);
  // Sets the stored level from the stored XP and the thresholds; the level-up flag is left
  // alone. Without thresholds the level stays.
  void ComputePlayerLevel();
  // The XP total that ends the level; the stored XP + 1000 when the thresholds do not cover it.
  std::int32_t GetTargetXPForLevel(std::int32_t level) const;

  // Tests only: drops the shared object (and its event subscription) so that the next Shared()
  // builds a new one.
  static void ResetForTests();

 private:
  VelLeaderboards();
  ~VelLeaderboards() = default;

  // Replaces the thresholds from VelRemoteSettings::LeaderboardLevels; keeps them when the text
  // is empty or has a single piece.
  void FetchLevelTargets();
  // Sends the local record with the award just made; nothing while there is no local record.
  void SaveLocalPlayer(std::int32_t pointsDelta);

  std::shared_ptr<VelModel::VelLeaderboardPlayer> localPlayer;

  static VelLeaderboards* sharedInstance;
};

}  // namespace VelController
