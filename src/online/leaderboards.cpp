#include "online/leaderboards.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/log.h"
#include "engine/services/social_network.h"
#include "model/date_time.h"
#include "model/player_preferences.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_player.h"
#include "online/leaderboard_settings.h"
#include "online/statistics.h"

namespace VelController {

namespace {

// The lobby lists every few seconds: a service that stays away is said once, until a list
// arrives again (or the failure changes).
std::string lastListFailure;

using VelModel::VelPlayerPreferences;

constexpr std::int32_t kUnknownTargetMargin = 1000;

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal 32-bit integer with optional surrounding white space and one leading sign.
std::optional<std::int32_t> ParseThreshold(std::string_view piece) {
  while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
  bool negative = false;
  if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  }
  if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), magnitude);
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t ClampToInt32(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The logged-in social-network user's identifier; none when nobody is logged in, or when the
// token carries no identifier (an empty identity would look up and save a record for nobody).
std::optional<std::string> LoggedInSocialUser() {
  const engine::SocialNetworkService& network = engine::SocialNetwork();
  if (!network.IsLoggedIn()) return std::nullopt;
  std::string id = network.CurrentUserId();
  if (id.empty()) return std::nullopt;
  return id;
}

std::string ErrorText(const online::ServiceResponse& response) {
  return "Error: " + std::to_string(response.errorcode) + " Message: " + response.errormessage();
}

}  // namespace

VelLeaderboards* VelLeaderboards::sharedInstance = nullptr;

VelLeaderboards& VelLeaderboards::Shared() {
  if (sharedInstance == nullptr) sharedInstance = new VelLeaderboards();
  return *sharedInstance;
}

VelLeaderboards::VelLeaderboards() {
  // The thresholds come first; the service client is set up just before the first request
  // (InitializeServiceClient), so that merely awarding XP never touches the service settings.
  FetchLevelTargets();
  // Never unsubscribed: the object lives for the whole run.
  EventManager::StartListening(VelModel::VelRemoteSettings::HasUpdatesEvent, this,
                               &VelLeaderboards::FetchLevelTargets);
}

VelLeaderboards::~VelLeaderboards() {
  *self = nullptr;
}

void VelLeaderboards::ResetForTests() {
  lastListFailure.clear();
  if (sharedInstance == nullptr) return;
  EventManager::StopListening(VelModel::VelRemoteSettings::HasUpdatesEvent, sharedInstance,
                              &VelLeaderboards::FetchLevelTargets);
  delete sharedInstance;
  sharedInstance = nullptr;
}

void VelLeaderboards::FetchLevelTargets() {
  const std::string& text = VelModel::VelRemoteSettings::LeaderboardLevels();
  if (text.empty()) return;

  std::vector<std::string_view> pieces;
  std::string_view rest = text;
  for (;;) {
    const auto colon = rest.find(':');
    pieces.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (pieces.size() < 2) return;

  levels.emplace(pieces.size(), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (const auto value = ParseThreshold(pieces[i]))
      (*levels)[i] = *value;
    else
      engine::Log::Info("Int to string convetsion exception");
  }
}

void VelLeaderboards::RewardPointsForEvent(VelModel::VelLEvents gameEvent) {
  RewardPoints(VelModel::VelLeaderboardExtension::XP(gameEvent));
}

void VelLeaderboards::RewardPoints(std::int32_t reward) {
  if (reward <= 0) return;
  // Saturates rather than wrapping into a negative total.
  const std::int32_t xp = SaturatingAdd(VelPlayerPreferences::PlayerXP(), reward);
  VelPlayerPreferences::SetPlayerXP(xp);

  const std::int32_t level = VelPlayerPreferences::PlayerLevel();
  // One step at most, however many thresholds the reward crosses; ComputePlayerLevel catches up.
  if (level >= 1 && levels && static_cast<std::size_t>(level) <= levels->size() &&
      xp >= (*levels)[static_cast<std::size_t>(level) - 1]) {
    // The level first: its setter notes which levels were paid before this one, and with the
    // panel's flag already up it would take the old level for one still unpaid.
    VelPlayerPreferences::SetPlayerLevel(level + 1);
    VelPlayerPreferences::Leaderboards::SetDisplayProgress(true);
  }
  SaveLocalPlayer(reward);
}

void VelLeaderboards::ComputePlayerLevel() {
  if (!levels || levels->empty()) return;
  const std::int32_t xp = VelPlayerPreferences::PlayerXP();
  std::size_t i = 0;
  // Stops at the first threshold above the total, even if a later one is lower.
  while (i < levels->size() && xp >= (*levels)[i]) ++i;
  VelPlayerPreferences::SetPlayerLevel(static_cast<std::int32_t>(i + 1));
}

std::int32_t VelLeaderboards::GetTargetXPForLevel(std::int32_t level) const {
  if (levels && level >= 1 && static_cast<std::size_t>(level) <= levels->size())
    return (*levels)[static_cast<std::size_t>(level) - 1];
  return SaturatingAdd(VelPlayerPreferences::PlayerXP(), kUnknownTargetMargin);
}

void VelLeaderboards::SaveLocalPlayer(std::int32_t pointsDelta) {
  if (!localPlayer) return;
  localPlayer->Save(false, pointsDelta);
}

void VelLeaderboards::InitializeServiceClient() {
  if (online::LeaderboardClient::IsInitialized()) return;
  // Configured even without a URL: the client then answers every request with error 1, and the
  // settings are not read (and warned about) again at every lobby refresh.
  const online::LeaderboardSettings settings = online::LoadLeaderboardSettings();
  online::LeaderboardClient::Initialize(settings.publicKey, settings.privateKey, settings.baseUrl);
}

std::string VelLeaderboards::GetUserIdentifier() const {
  if (auto social = LoggedInSocialUser()) return *social;
  if (std::string apple = VelPlayerPreferences::Apple::UserID(); !apple.empty()) return apple;
  return VelPlayerPreferences::UniqueUserID();
}

void VelLeaderboards::FetchPlayerData() {
  localPlayer.reset();
  InitializeServiceClient();
  const std::string userId = GetUserIdentifier();

  online::ScoreRecord options;
  options.SetTable(TableName);
  options.SetPlayerid(userId);
  options.Set("perpage", 1);
  options.Set("highest", true);
  options.SetSource(DataSource);
  online::LeaderboardClient::List(
      options,
      [self = self, userId](const std::vector<online::ScoreRecord>& records, std::int32_t /*total*/,
                            const online::ServiceResponse& response) {
        if (VelLeaderboards* shared = *self) shared->DidFetchPlayerData(userId, records, response);
      });
}

void VelLeaderboards::DidFetchPlayerData(const std::string& userId,
                                         const std::vector<online::ScoreRecord>& records,
                                         const online::ServiceResponse& response) {
  localPlayer.reset();
  // The player switched social accounts while the lookup was under way: this record belongs to
  // the previous account and must not be merged into the new one's preferences.
  if (auto social = LoggedInSocialUser(); social && *social != userId) {
    engine::Log::Warning(
        "Synchronisation issue detected. Logged Facebook account was different when request was "
        "initiated.");
    return;
  }
  if (!response.success) {
    engine::Log::Warning("Leaderboard: Failed to fetch user details. " + ErrorText(response));
    return;
  }

  if (records.empty()) {
    engine::Log::Warning("Leaderboard: Empty user details");
    localPlayer = std::make_shared<VelModel::VelLeaderboardPlayer>();
    VelModel::VelLeaderboardPlayer& player = *localPlayer;
    player.SetPoints(0);
    player.Refresh(-1);
    player.SetTable(TableName);
    player.SetSource(DataSource);
    player.SetPlayerid(userId);
    player.SetRank(0);
    player.Save(false, -1);
    return;
  }

  localPlayer = std::make_shared<VelModel::VelLeaderboardPlayer>(records.front());
  MergeIntoPreferences(*localPlayer);
}

void VelLeaderboards::MergeIntoPreferences(VelModel::VelLeaderboardPlayer& player) {
  VelPlayerPreferences::SetAvatarIndex(player.avatar());
  // Through the preferences' setter, which the wallet follows at once: its next write starts
  // from the restored balance instead of putting the older one back.
  VelPlayerPreferences::SetAvailableCash(
      std::max(VelPlayerPreferences::AvailableCash(), player.coins()));
  // Levels the record brings back were reached, and their rewards paid, where it was played (an
  // earlier installation, another device): they are not owed again.
  if (player.level() > VelPlayerPreferences::PlayerLevel()) {
    VelPlayerPreferences::SetPlayerLevel(player.level());
    VelPlayerPreferences::SetLevelRewarded(
        std::max(VelPlayerPreferences::LevelRewarded(), player.level()));
  }
  if (VelModel::VelStatistics* statistics = VelModel::VelStatistics::Instance())
    statistics->UpdateData(VelModel::VelStatistics::Parse(player.statistics()));

  player.Refresh(-1);
  player.online = true;
  player.Save(false, -1);
  // Refresh has already made the points the larger of the two totals, so this never lowers XP.
  VelPlayerPreferences::SetPlayerXP(ClampToInt32(player.points()));
}

void VelLeaderboards::FetchPlayers(Timestamp timestamp, FetchPlayersCallback callback,
                                   std::function<void()> onFailure) {
  InitializeServiceClient();
  online::ScoreRecord options;
  options.SetTable(TableName);
  options.Set("page", 1);
  options.Set("perpage", PageSize);
  options.Set("mode", VelLeaderboardExtension::StringValue(timestamp));
  options.Set("highest", true);
  options.SetSource(DataSource);
  options.SetFields(wire::Map{{"online", 1}});
  online::LeaderboardClient::List(
      options, [timestamp, callback = std::move(callback), onFailure = std::move(onFailure)](
                   const std::vector<online::ScoreRecord>& records, std::int32_t /*total*/,
                   const online::ServiceResponse& response) {
        if (!response.success) {
          const std::string failure =
              "Leaderboard: Failed to fetch leaderboard data. " + ErrorText(response);
          if (failure != lastListFailure) engine::Log::Warning(failure);
          lastListFailure = failure;
          if (onFailure) onFailure();
          return;
        }
        lastListFailure.clear();
        VelPlayerPreferences::Leaderboards::SetLastFetchDate(VelModel::VelDateTime::Now(),
                                                             static_cast<int>(timestamp));
        if (callback) callback(records);
      });
}

std::string_view VelLeaderboardExtension::StringValue(VelLeaderboards::Timestamp timestamp) {
  switch (timestamp) {
    case VelLeaderboards::Timestamp::AllTime: return "alltime";
    case VelLeaderboards::Timestamp::Monthly: return "monthly";
    case VelLeaderboards::Timestamp::Weekly: return "weekly";
  }
  return "";
}

const char* TimestampName(VelLeaderboards::Timestamp timestamp) {
  switch (timestamp) {
    case VelLeaderboards::Timestamp::AllTime: return "AllTime";
    case VelLeaderboards::Timestamp::Monthly: return "Monthly";
    case VelLeaderboards::Timestamp::Weekly: return "Weekly";
  }
  return "";
}

}  // namespace VelController
