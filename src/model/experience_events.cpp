/*
 * Looks up an event's reward and its name in two parallel tables, using the enum value as the
 * index.
 */
#include "model/experience_events.h"

#include <array>

namespace VelModel {

namespace {

// Indexed by the event value.
constexpr std::array<std::int32_t, 14> kExperience = {30,  15,  15,  5,  50, 100, 150,
                                                      300, 700, 200, 30, 30, 30,  50};

// Must keep the enumerator order, as position alone links a name to its event: index 9 is
// RemovedAds, which earns 200.
constexpr std::array<const char*, 14> kNames = {
    "GameWon",
    "GameLost",
    "PrivateGameWon",
    "PrivateGameLost",
    "PurchasedChips10K",
    "PurchasedChips25K",
    "PurchasedChips75K",
    "PurchasedChips150K",
    "PurchasedChips500K",
    "RemovedAds",
    "WatchedRewardVideoAd",
    "InvitedFacebookFriends",
    "SharedOnFacebook",
    "LevelProgress",
};

}  // namespace

const char* VelLEventsName(VelLEvents event) {
  const auto index = static_cast<std::size_t>(event);
  return index < kNames.size() ? kNames[index] : "";
}

std::int32_t VelLeaderboardExtension::XP(VelLEvents eventType) {
  // The enum's underlying type is unsigned, so the upper bound is the only one to check.
  const auto index = static_cast<std::size_t>(eventType);
  return index < kExperience.size() ? kExperience[index] : 0;
}

}  // namespace VelModel
