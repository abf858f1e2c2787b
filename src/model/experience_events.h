// The game events that earn experience points, and what each one earns.
#pragma once

#include <cstdint>

namespace VelModel {

enum class VelLEvents : std::uint8_t {
  GameWon = 0,
  GameLost = 1,
  PrivateGameWon = 2,
  PrivateGameLost = 3,
  PurchasedChips10K = 4,
  PurchasedChips25K = 5,
  PurchasedChips75K = 6,
  PurchasedChips150K = 7,
  PurchasedChips500K = 8,
  RemovedAds = 9,
  WatchedRewardVideoAd = 10,
  InvitedFacebookFriends = 11,
  SharedOnFacebook = 12,
  LevelProgress = 13,
};

// The member name ("GameWon", ...); "" for a value outside the enumeration.
const char* VelLEventsName(VelLEvents event);

class VelLeaderboardExtension {
 public:
  VelLeaderboardExtension() = delete;

  // The experience the event earns; 0 for a value outside the enumeration.
  static std::int32_t XP(VelLEvents eventType);
};

}  // namespace VelModel
