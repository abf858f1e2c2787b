#include "online/leaderboards.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/log.h"
#include "model/player_preferences.h"

namespace VelController {

namespace {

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

}  // namespace

VelLeaderboards* VelLeaderboards::sharedInstance = nullptr;

VelLeaderboards& VelLeaderboards::Shared() {
  if (sharedInstance == nullptr) sharedInstance = new VelLeaderboards();
  return *sharedInstance;
}

VelLeaderboards::VelLeaderboards() {
  // In this order: thresholds, the service client (set up with the record operations), then the
  // subscription.
  FetchLevelTargets();
  // Never unsubscribed: the object lives for the whole run.
  EventManager::StartListening(VelModel::VelRemoteSettings::HasUpdatesEvent, this,
                               &VelLeaderboards::FetchLevelTargets);
}

void VelLeaderboards::ResetForTests() {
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
    VelPlayerPreferences::Leaderboards::SetDisplayProgress(true);
    VelPlayerPreferences::SetPlayerLevel(level + 1);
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

void VelLeaderboards::SaveLocalPlayer(std::int32_t /*pointsDelta*/) {
  if (!localPlayer) return;
  // The record's Save(fetchRank false, pointsDelta) goes here together with the record type.
}

}  // namespace VelController
