// The shared leaderboard object: the local player's score record and its merge with the
// preferences, the lobby's player listing, experience for game events, and the level thresholds
// delivered as a remote setting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/experience_events.h"
#include "online/score_record.h"
#include "online/service_response.h"

namespace VelModel {
class VelLeaderboardPlayer;
}

namespace VelController {

// One per process, created on the first Shared() and never destroyed. Main thread only.
//
// With no service reachable the game plays on: every failed request is logged and changes
// nothing; without a local record XP awards are kept locally only.
class VelLeaderboards {
 public:
  static constexpr std::string_view TableName = "highscores";
  static constexpr std::string_view DataSource = "orvanta";
  static constexpr std::int32_t PageSize = 100;

  // Leaderboard periods; the service's mode text is VelLeaderboardExtension::StringValue.
  enum class Timestamp : std::int32_t { AllTime = 0, Monthly = 1, Weekly = 2 };

  using FetchPlayersCallback = std::function<void(const std::vector<online::ScoreRecord>& players)>;

  // Created on first access: reads the thresholds, then follows "VelRSDidUpdateSettings" on the
  // event bus to read them again after every settings refresh.
  static VelLeaderboards& Shared();

  VelLeaderboards(const VelLeaderboards&) = delete;
  VelLeaderboards& operator=(const VelLeaderboards&) = delete;

  // Entry i is the XP total at which level i + 1 ends and level i + 2 begins. Unset until a
  // threshold list of at least two pieces has been read.
  std::optional<std::vector<std::int32_t>> levels;

  // The local player's leaderboard record: none until FetchPlayerData's answer brings or
  // creates it, and none again from the start of every later fetch.
  VelModel::VelLeaderboardPlayer* LocalPlayer() const { return localPlayer.get(); }

  // The player's identity at the service: the logged-in social-network user, else the Apple
  // user identifier, else the device's UniqueUserID.
  std::string GetUserIdentifier() const;
  // Looks the local player's record up (asynchronously). A found record is merged into the
  // preferences, never lowering cash, level, XP or statistics, and saved back; a player the
  // service does not know gets a new record saved. The answer is dropped, with a warning, when
  // the logged-in social-network user changed meanwhile.
  void FetchPlayerData();
  // Lists up to PageSize online players of the period, highest XP first. The callback runs only
  // on success, after the period's fetch date has been recorded; a failure is logged, and then
  // told to onFailure when one is given.
  void FetchPlayers(Timestamp timestamp, FetchPlayersCallback callback,
                    std::function<void()> onFailure = nullptr);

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
  ~VelLeaderboards();

  // Sets the service client up from the leaderboard settings before the first request; the
  // client keeps its first configuration for the whole process.
  static void InitializeServiceClient();
  void DidFetchPlayerData(const std::string& userId,
                          const std::vector<online::ScoreRecord>& records,
                          const online::ServiceResponse& response);
  void MergeIntoPreferences(VelModel::VelLeaderboardPlayer& player);

  // Replaces the thresholds from VelRemoteSettings::LeaderboardLevels; keeps them when the text
  // is empty or has a single piece.
  void FetchLevelTargets();
  // Sends the local record with the award just made; nothing while there is no local record.
  void SaveLocalPlayer(std::int32_t pointsDelta);

  std::shared_ptr<VelModel::VelLeaderboardPlayer> localPlayer;
  // What answers still in flight hold: cleared when the object goes, so they find nobody.
  std::shared_ptr<VelLeaderboards*> self = std::make_shared<VelLeaderboards*>(this);

  static VelLeaderboards* sharedInstance;
};

// Text forms of the leaderboard periods.
class VelLeaderboardExtension {
 public:
  VelLeaderboardExtension() = delete;

  // The mode text the service expects: "alltime", "monthly", "weekly"; "" for any other value.
  static std::string_view StringValue(VelLeaderboards::Timestamp timestamp);
};

// The member name ("AllTime", "Monthly", "Weekly"); "" for a value outside the enumeration.
const char* TimestampName(VelLeaderboards::Timestamp timestamp);

}  // namespace VelController
