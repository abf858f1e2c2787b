#include "model/random_statistics.h"

#include <array>

#include "engine/core/random.h"
#include "model/statistic_data.h"

namespace VelModel {

namespace {

// How a city's counters are drawn. Ranges include both ends. A multiplier range of {0, 0}
// means the city's total equals its biggest win and no multiplier is drawn.
struct CityProfile {
  int requiredLevel;
  int handsMin, handsMax;
  int factorMin, factorMax;
  int base;
  float multiplierMin, multiplierMax;
};

// In enumeration order.
constexpr std::array<CityProfile, 6> kProfiles = {{
    {1, 10, 49, 2, 19, 5, 2.5f, 8.0f},
    {2, 6, 31, 2, 99, 50, 1.5f, 2.5f},
    {4, 4, 21, 2, 19, 500, 1.5f, 2.5f},
    {8, 2, 11, 2, 24, 2000, 1.0f, 2.0f},
    {10, 2, 7, 2, 3, 10000, 0.0f, 0.0f},
    {14, 2, 3, 2, 2, 50000, 0.0f, 0.0f},
}};

int DrawInclusive(int min, int max) {
  return engine::Random::Range(min, max + 1);
}

int RoundDownToFive(int value) {
  return value / 5 * 5;
}

}  // namespace

std::string RandomStatisticsForLevel(int level) {
  VelStatisticsLoader loader{DefaultStatistics()};
  for (std::size_t i = 0; i < kProfiles.size(); ++i) {
    const CityProfile& p = kProfiles[i];
    if (p.requiredLevel > level) continue;
    VelStatisticData& d = loader.statistics[i];
    // The draw order is fixed: hands, factor, multiplier, streak.
    d.HandsPlayed = DrawInclusive(p.handsMin, p.handsMax);
    d.BiggestWin = RoundDownToFive(DrawInclusive(p.factorMin, p.factorMax) * p.base);
    if (p.multiplierMax > 0.0f) {
      const float multiplier = engine::Random::Range(p.multiplierMin, p.multiplierMax);
      d.TotalChipsWon =
          RoundDownToFive(static_cast<int>(multiplier * static_cast<float>(d.BiggestWin)));
    } else {
      d.TotalChipsWon = d.BiggestWin;
    }
    d.WinningStreak = DrawInclusive(1, 5);
  }
  return loader.ToJson();
}

}  // namespace VelModel
