#include "online/leaderboard_player.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "model/player_preferences.h"
#include "online/leaderboard_client.h"
#include "online/leaderboards.h"

namespace VelModel {

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string PlayerName() {
  std::string name = VelPlayerPreferences::Name();
  if (!name.empty()) return name;
  // Never stored: a guest without a name shows up under a new number at every save.
  return VelPlayerPreferences::NewGuestName();
}

}  // namespace

void VelLeaderboardPlayer::Refresh(std::int32_t pointsDelta) {
  SetPlayername(PlayerName());

  // Clamped rather than wrapped: a total beyond the 32-bit range must not turn negative and
  // drag the stored XP down with it.
  const std::int32_t total = std::max(VelPlayerPreferences::PlayerXP(), ClampToInt32(points()));
  // Not SetPoints: inlined here, GCC 12 with the sanitizers reports a false
  // maybe-uninitialized on the variant move.
  Set("points", wire::Value(std::int64_t{total}));
  // Keeps both sides equal: stored XP 500 against a record of 800 leaves both at 800, and 900
  // against 800 leaves both at 900.
  VelPlayerPreferences::SetPlayerXP(total);

  wire::Map custom;
  custom.Set(KeyAvatar, wire::Value(VelPlayerPreferences::AvatarIndex()));
  custom.Set(KeyCoins, wire::Value(VelPlayerPreferences::AvailableCash()));
  custom.Set(KeyLevel, wire::Value(VelPlayerPreferences::PlayerLevel()));
  custom.Set(KeyPointsDelta, wire::Value(pointsDelta));
  custom.Set(KeyStatistics, wire::Value(VelPlayerPreferences::Statistics()));
  // A number rather than a boolean, matching the "online" value of 1 that FetchPlayers puts in its
  // list options.
  custom.Set(KeyOnline, wire::Value(online ? 1 : 0));
  SetFields(std::move(custom));
}

void VelLeaderboardPlayer::Save(bool /*fetchRank*/, std::int32_t pointsDelta,
                                std::function<void(bool saved)> saved) {
  Refresh(pointsDelta);
  SetSource(VelController::VelLeaderboards::DataSource);
  SetTable(VelController::VelLeaderboards::TableName);
  // The record is encoded before Save returns, so the answer needs nothing of it.
  online::LeaderboardClient::Save(*this, [saved = std::move(saved)](
                                             const online::ServiceResponse& response) {
    if (saved) saved(response.success);
    if (response.success) return;
    // Nothing here resends a failed save, but the next Save rebuilds the record from the
    // preferences, so the current totals go out with it.
    engine::Log::Error("Failed to save Leaderboard User data. ErrorCode: " +
                       std::to_string(response.errorcode) + " Message: " + response.errormessage());
  });
}

void VelLeaderboardPlayer::SetOnlineStatus(bool status) {
  online = status;
  Save(false, -1);
}

std::int32_t VelLeaderboardPlayer::avatar() const {
  return ParseInt(KeyAvatar, VelPlayerPreferences::AvatarIndex());
}

std::int32_t VelLeaderboardPlayer::coins() const {
  return ParseInt(KeyCoins, VelPlayerPreferences::AvailableCash());
}

std::int32_t VelLeaderboardPlayer::level() const {
  return ParseInt(KeyLevel, VelPlayerPreferences::PlayerLevel());
}

std::string VelLeaderboardPlayer::statistics() const {
  const wire::Map custom = fields();
  const wire::Value* value = custom.Find(KeyStatistics);
  return value ? wire::TextForm(*value) : std::string();
}

std::int32_t VelLeaderboardPlayer::ParseInt(std::string_view key, std::int32_t defaultValue) const {
  // This local map has to outlive `value`, which points into it.
  const wire::Map custom = fields();
  const wire::Value* value = custom.Find(key);
  // Only an absent or null value gives the default. With a default of 5, null reads 5 but the text
  // "abc" reads 0. MergeIntoPreferences takes the larger side for coins and level, so a 0 there
  // cannot lower them.
  if (value == nullptr || value->IsNull()) {
    engine::Log::Error("Integer conversion failed");
    return defaultValue;
  }
  // An integer outside 32 bits is not clamped: 3000000000 fails this test, goes on to the text
  // form, fails the range again and reads 0.
  if (const std::int64_t* integer = value->AsInteger();
      integer && *integer >= std::numeric_limits<std::int32_t>::min() &&
      *integer <= std::numeric_limits<std::int32_t>::max())
    return static_cast<std::int32_t>(*integer);
  const auto parsed = wire::ParseInteger(wire::TextForm(*value));
  if (!parsed || *parsed < std::numeric_limits<std::int32_t>::min() ||
      *parsed > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(*parsed);
}

}  // namespace VelModel
