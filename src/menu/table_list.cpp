/*
 * Turns a JSON list of tables into checked offers for the menu. LoadTableList reads an operator's
 * file if one is given, ParseTableList walks its "tables" and ReadOne checks one entry, using
 * AmountBuildableFrom to see that the minimum bet can be laid with the city's chips. A single bad
 * entry refuses the whole file, and the shipped list is then used instead.
 */
#include "menu/table_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "model/wallet.h"
#include "table/chips/coin.h"
#include "wire/json_reader.h"

namespace VelModel {

namespace {

// The limit is also written out in ReadOne's message, so change both together.
constexpr int kMaxDecks = 8;

std::optional<VelCity> CityNamed(const std::string& name) {
  for (VelCity city : kAllCities)
    if (name == VelCityName(city)) return city;
  return std::nullopt;
}

std::optional<VelThemeIndex> FeltNamed(const std::string& name) {
  for (VelThemeIndex theme : kAllThemes)
    if (name == VelThemeIndexName(theme)) return theme;
  return std::nullopt;
}

// A whole number that fits a chip amount, or nullopt.
std::optional<int> WholeNumber(const wire::Map& table, std::string_view key) {
  const wire::Value* v = table.Find(key);
  const std::optional<double> number = v ? v->NumberValue() : std::nullopt;
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. 5.5 fails the floor test, and so does NaN, being unequal to itself; an infinity
  // fails the range.
  if (!number || std::floor(*number) != *number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*number);
}

// Returns an empty string on success, otherwise the reason. The offer may be half filled on
// failure, so callers must drop it. The city is read first because the chips for the minimum
// depend on it.
std::string ReadOne(const wire::Map& table, VelTableOffer& offer) {
  const wire::Value* city = table.Find("city");
  if (!city || !city->AsString()) return "\"city\" must be a city name";
  const auto cityValue = CityNamed(*city->AsString());
  if (!cityValue) return "unknown city \"" + *city->AsString() + "\"";
  offer.city = *cityValue;

  const wire::Value* felt = table.Find("felt");
  if (!felt || !felt->AsString()) return "\"felt\" must be a felt name";
  const auto feltValue = FeltNamed(*felt->AsString());
  if (!feltValue) return "unknown felt \"" + *felt->AsString() + "\"";
  offer.theme = *feltValue;

  const auto minimum = WholeNumber(table, "minimum");
  const auto maximum = WholeNumber(table, "maximum");
  const auto decks = WholeNumber(table, "decks");
  if (!minimum || !maximum || !decks)
    return "\"minimum\", \"maximum\" and \"decks\" must be whole numbers";
  if (*minimum < 1) return "the minimum must be at least 1";
  if (*maximum < *minimum) return "the maximum is below the minimum";
  // The bound keeps the largest payout within an int: 8 * 268,435,455 = 2,147,483,640, just below
  // 2,147,483,647.
  if (*maximum > kLargestMaximumBet)
    return "the maximum must be at most 268,435,455: a hand pays up to 8 times the bet";
  if (*decks < 1 || *decks > kMaxDecks) return "decks must be 1 to 8";
  std::vector<int> chips;
  for (VelCoinValue chip : VelModel::VelCoin::CoinValuesForCity(offer.city))
    chips.push_back(static_cast<int>(chip));
  if (!AmountBuildableFrom(*minimum, chips))
    return "the minimum " + std::to_string(*minimum) + " cannot be made from the chips of " +
           VelCityName(offer.city);
  offer.minimumBet = *minimum;
  offer.maximumBet = *maximum;
  offer.deckCount = *decks;
  return {};
}

}  // namespace

// Tells whether some number of the given chips, each usable any number of times, adds up to the
// amount. Zero needs no chips and always passes, a negative amount never does, and chips of zero
// or less are ignored.
bool AmountBuildableFrom(long long amount, const std::vector<int>& chips) {
  std::vector<long long> values;
  for (int c : chips)
    if (c > 0) values.push_back(c);
  if (amount < 0 || values.empty()) return amount == 0;
  std::sort(values.begin(), values.end());
  // Smallest reachable amount in each remainder class of the smallest chip (shortest paths):
  // an amount can be made exactly when it is at least that smallest amount of its class.
  const long long smallest = values.front();
  // With chips of 10 and 25, class 0 starts at 0 and class 5 at 25. So 35 can be made, while 15
  // cannot, being below 25. Classes never reached keep the maximum, which refuses an amount such
  // as 12.
  std::vector<long long> least(static_cast<std::size_t>(smallest),
                               std::numeric_limits<long long>::max());
  using Entry = std::pair<long long, long long>;  // amount, remainder
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  least[0] = 0;
  queue.push({0, 0});
  while (!queue.empty()) {
    const auto [reached, remainder] = queue.top();
    queue.pop();
    // An improved class is queued again without removing its older entry; that one is outdated
    // when it surfaces and is skipped.
    if (reached != least[static_cast<std::size_t>(remainder)]) continue;
    for (long long v : values) {
      const long long next = reached + v;
      const long long r = next % smallest;
      if (next < least[static_cast<std::size_t>(r)]) {
        least[static_cast<std::size_t>(r)] = next;
        queue.push({next, r});
      }
    }
  }
  return amount >= least[static_cast<std::size_t>(amount % smallest)];
}

// Gives either all tables in the order of the text or an error and no tables. Entries are counted
// from 1 in the message, as in "table 2: decks must be 1 to 8".
VelTableListResult ParseTableList(std::string_view jsonText) {
  const std::optional<wire::Value> root = wire::ReadJson(jsonText);
  const wire::Map* top = root ? root->AsMap() : nullptr;
  const wire::Value* list = top ? top->Find("tables") : nullptr;
  if (!list || !list->AsList()) return {{}, "the text must be an object with a list \"tables\""};
  if (list->AsList()->empty()) return {{}, "the list \"tables\" is empty"};
  VelTableListResult result;
  int number = 0;
  for (const wire::Value& item : *list->AsList()) {
    ++number;
    VelTableOffer offer;
    const std::string error =
        item.AsMap() ? ReadOne(*item.AsMap(), offer) : std::string("must be an object");
    if (!error.empty()) return {{}, "table " + std::to_string(number) + ": " + error};
    result.tables.push_back(offer);
  }
  return result;
}

// A file that does not exist is passed over silently, while one that exists but cannot be read, or
// is refused, is logged. The error_code form of exists keeps a failing check from throwing.
std::vector<VelTableOffer> LoadTableList(const std::optional<std::filesystem::path>& operatorFile) {
  if (operatorFile) {
    std::error_code ec;
    if (const std::optional<std::string> text = engine::ReadWholeFile(*operatorFile)) {
      VelTableListResult own = ParseTableList(*text);
      if (own.error.empty()) {
        engine::Log::Info("Tables from " + operatorFile->string());
        return own.tables;
      }
      engine::Log::Error("Table list " + operatorFile->string() + " refused, " + own.error +
                         "; the shipped tables are offered");
    } else if (std::filesystem::exists(*operatorFile, ec)) {
      engine::Log::Error("Table list " + operatorFile->string() +
                         " cannot be read; the shipped tables are offered");
    }
  }
  return ParseTableList(ShippedTableListText()).tables;
}

}  // namespace VelModel
