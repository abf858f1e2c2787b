/*
 * Keeps the local player's statistics as a list with one record per city, indexed by the city's
 * enum value. The single instance loads the list from the player preferences when it wakes and
 * falls back to defaults when that yields nothing. Finished games and data merged in through
 * UpdateData change the records in memory, and Save then writes the whole list back as JSON. Parse
 * is also used on its own, for the statistics text of other players.
 */
#include "online/statistics.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "model/experience_events.h"
#include "model/player_preferences.h"
#include "model/random_statistics.h"
#include "online/leaderboards.h"

namespace VelModel {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// Counters stop at the largest int instead of wrapping into negative values.
int SaturatingAdd(int counter, int amount) {
  // Comparing with the room left avoids the overflow that adding first would cause. The amount
  // must not be negative, or the subtraction itself overflows. With 3 left and 5 to add, the
  // result is the largest int.
  return counter > kIntMax - amount ? kIntMax : counter + amount;
}

// |chipsWon|, with the one value whose size does not fit taken as the largest int.
int Magnitude(int value) {
  if (value == std::numeric_limits<int>::min()) return kIntMax;
  return value < 0 ? -value : value;
}

}  // namespace

VelStatistics* VelStatistics::instance = nullptr;

VelStatistics* VelStatistics::Instance() {
  if (instance == nullptr) {
    // The pointer is set by the new component's OnWake, not here. Without a running engine nothing
    // is created and the result is null.
    if (engine::Engine* engine = engine::Engine::TryCurrent())
      engine->CreateRoot("VelStatistics").AddComponent<VelStatistics>();
  }
  return instance;
}

void VelStatistics::ResetForTests() {
  instance = nullptr;
}

void VelStatistics::OnWake() {
  if (instance != nullptr && instance != this) {
    // A second component removes itself before loading, so the first one keeps its records.
    GetNode().DestroyComponent(*this);
    return;
  }
  instance = this;
  Load();
  GetNode().KeepAcrossScenes();
}

void VelStatistics::OnDestroyed() {
  // A duplicate being destroyed must not clear the pointer to the instance in use.
  if (instance == this) instance = nullptr;
}

void VelStatistics::Load() {
  const std::string stored = VelPlayerPreferences::Statistics();
  statistics = Parse(stored);
  if (statistics.empty()) {
    // Nothing stored is a first start, as expected as can be; stored text that gives no
    // records is a fault.
    if (stored.empty())
      engine::Log::Info("Failed to load statistics");
    else
      engine::Log::Error("Failed to load statistics");
    // This saves as well, so the defaults take the place of whatever was stored.
    LoadDefaults();
  }
}

void VelStatistics::LoadDefaults() {
  statistics = DefaultStatistics();
  Save();
}

void VelStatistics::Save() {
  const std::string text = VelStatisticsLoader{statistics}.ToJson();
  // An empty text is not written, which leaves the previously stored statistics in place.
  if (text.empty())
    engine::Log::Error("Failed to save statistics");
  else
    VelPlayerPreferences::SetStatistics(text);
  if (engine::Log::Wanted()) engine::Log::Info("VelStatistics::Save -- " + text);
}

std::vector<VelStatisticData> VelStatistics::Parse(std::string_view statisticsString) {
  if (statisticsString.empty()) return {};
  VelStatisticsLoader loader = VelStatisticsLoader::FromJson(statisticsString);
  if (loader.statistics.empty()) engine::Log::Warning("Failed to parse statistics");
  // A member of a local object is not moved implicitly on return; without the move the list would
  // be copied.
  return std::move(loader.statistics);
}

void VelStatistics::GameDidFinish(VelCity city, bool hasWon, int chipsWon) {
  const auto index = static_cast<int>(city);
  // A city without a record changes nothing, and no points are rewarded either.
  if (index < 0 || static_cast<std::size_t>(index) >= statistics.size()) return;

  // A win counts by its size whatever its sign, so -500 and 500 both add 500. A lost hand counts
  // 0, which leaves the biggest win and the total alone.
  const int won = hasWon ? Magnitude(chipsWon) : 0;
  VelStatisticData& record = statistics[static_cast<std::size_t>(index)];
  record.HandsPlayed = SaturatingAdd(record.HandsPlayed, 1);
  if (won > record.BiggestWin) record.BiggestWin = won;
  record.TotalChipsWon = SaturatingAdd(record.TotalChipsWon, won);
  // A streak of 4 becomes 5 after a win and 0 after a loss.
  record.WinningStreak = hasWon ? SaturatingAdd(record.WinningStreak, 1) : 0;
  Save();

  const VelLEvents event = hasWon ? VelLEvents::GameWon : VelLEvents::GameLost;
  VelController::VelLeaderboards::Shared().RewardPoints(VelLeaderboardExtension::XP(event));
}

VelStatisticData VelStatistics::GetStatistic(VelCity city) const {
  const auto index = static_cast<int>(city);
  if (index < 0 || static_cast<std::size_t>(index) >= statistics.size()) return {};
  return statistics[static_cast<std::size_t>(index)];
}

void VelStatistics::UpdateData(const std::vector<VelStatisticData>& incoming) {
  if (incoming.empty()) return;
  // Records are matched by position, so lists of different lengths cannot be merged.
  if (incoming.size() != statistics.size()) {
    engine::Log::Error("StatisticsUpdate: Invalild Data");
    return;
  }
  // Never lowers a counter, so a reinstall restored from the service keeps the best of both.
  for (std::size_t i = 0; i < statistics.size(); ++i) {
    VelStatisticData& local = statistics[i];
    const VelStatisticData& other = incoming[i];
    local.City = other.City;
    local.CityName = other.CityName;
    // Each counter is compared separately: 40 hands here and 25 incoming stay 40, while a streak
    // of 2 here and 6 incoming becomes 6.
    local.HandsPlayed = std::max(local.HandsPlayed, other.HandsPlayed);
    local.BiggestWin = std::max(local.BiggestWin, other.BiggestWin);
    local.TotalChipsWon = std::max(local.TotalChipsWon, other.TotalChipsWon);
    local.WinningStreak = std::max(local.WinningStreak, other.WinningStreak);
  }
  Save();
}

std::string VelStatistics::RandomStatisticsForLevel(int level) {
  // The namespace prefix selects the free function; without it the method would call itself
  // endlessly.
  return VelModel::RandomStatisticsForLevel(level);
}

}  // namespace VelModel
