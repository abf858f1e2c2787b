// The local player's per-city statistics: one record per table city, loaded from the player
// record at start-up, updated after every finished hand and merged with the copy the
// leaderboard service holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "model/city.h"
#include "model/statistic_data.h"

namespace VelModel {

// A scene component that lives for the whole run: the first one to wake becomes Instance() and
// is kept across scene changes, later ones destroy themselves. It belongs on a root node of its
// own, since keeping it across scenes detaches its node from any parent.
//
// The record of a city is the entry at the city's enumeration value; every change is saved to
// VelPlayerPreferences::Statistics at once.
class VelStatistics final : public engine::Component {
 public:
  using VelStatisticsLoader = ::VelModel::VelStatisticsLoader;

  // The single component. Created on a root node of its own when none exists yet and an engine
  // is running; nullptr without an engine.
  static VelStatistics* Instance();

  std::vector<VelStatisticData> statistics;

  // Records one finished hand at the city and awards its XP (GameWon or GameLost). A city
  // outside the records is ignored altogether. Only the size of chipsWon counts, and only for
  // a won hand.
  void GameDidFinish(VelCity city, bool hasWon, int chipsWon);
  // A copy of the city's record; an all-zero record for a city outside the records.
  VelStatisticData GetStatistic(VelCity city) const;
  // The records of a statistics text. Empty text gives none silently; any other text without
  // records (including text that is not JSON) logs "Failed to parse statistics" and gives none.
  static std::vector<VelStatisticData> Parse(std::string_view statisticsString);
  // Merges records restored from the leaderboard service: with as many records as here, each
  // counter becomes the larger of the two and the names come from the incoming copy; a
  // different non-zero count logs "StatisticsUpdate: Invalild Data" and changes nothing.
  void UpdateData(const std::vector<VelStatisticData>& incoming);
  // Plausible statistics text for a built-in lobby player of the given level.
  static std::string RandomStatisticsForLevel(int level);

  // Tests only: forgets the current instance so that the next component becomes it.
  static void ResetForTests();

 protected:
  void OnWake() override;
  void OnDestroyed() override;

 private:
  void Load();
  void LoadDefaults();
  void Save();

  static VelStatistics* instance;
};

}  // namespace VelModel
