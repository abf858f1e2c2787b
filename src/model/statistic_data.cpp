/*
 * Converts city records to and from the statistics text. Writing builds the string piece by piece
 * in a fixed member order, so equal records give equal bytes. Reading lets the JSON library parse
 * the text and then takes the members one at a time, each falling back to a default when unusable,
 * so one bad member costs neither its record nor the list.
 */
#include "model/statistic_data.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace VelModel {

namespace {

using Json = nlohmann::json;

// A 32-bit integer member, or 0 when it is missing, not an integer or out of range.
int IntMember(const Json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end()) return 0;
  // Tested first because the library also reports unsigned numbers as integers, and a huge one
  // read as signed would wrap. 3000000000 exceeds 2147483647 and ends at the final 0.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return static_cast<int>(value);
  } else if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      return static_cast<int>(value);
  }
  return 0;
}

VelStatisticData ReadRecord(const Json& record) {
  VelStatisticData data;
  if (!record.is_object()) return data;
  data.City = static_cast<VelCity>(IntMember(record, "City"));
  if (const auto it = record.find("CityName"); it != record.end() && it->is_string())
    data.CityName = it->get<std::string>();
  data.HandsPlayed = IntMember(record, "HandsPlayed");
  data.BiggestWin = IntMember(record, "BiggestWin");
  data.TotalChipsWon = IntMember(record, "TotalChipsWon");
  data.WinningStreak = IntMember(record, "WinningStreak");
  return data;
}

// A JSON string literal. Names read from a service copy may hold anything; invalid UTF-8 is
// replaced rather than thrown about.
void AppendQuoted(std::string& out, const std::string& text) {
  // City names are plain ASCII: written as they are, without a trip through the JSON library.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    // Bytes of 0x80 and above fail here whether char is signed (negative, so below 0x20) or
    // unsigned (above 0x7f), so non-ASCII text takes the library path.
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += text;
    out += '"';
  } else {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

void AppendInt(std::string& out, std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code is not checked.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

std::string VelStatisticsExtension::GetName(VelCity city) {
  return VelCityName(city);
}

std::string VelStatisticsLoader::ToJson() const {
  std::string out;
  // A size estimate, 784 bytes for six records; longer names only make the string grow.
  out.reserve(16 + statistics.size() * 128);
  out += "{\"statistics\":[";
  bool first = true;
  for (const VelStatisticData& d : statistics) {
    if (!first) out += ',';
    first = false;
    out += "{\"City\":";
    AppendInt(out, static_cast<std::int32_t>(d.City));
    out += ",\"CityName\":";
    AppendQuoted(out, d.CityName);
    out += ",\"HandsPlayed\":";
    AppendInt(out, d.HandsPlayed);
    out += ",\"BiggestWin\":";
    AppendInt(out, d.BiggestWin);
    out += ",\"TotalChipsWon\":";
    AppendInt(out, d.TotalChipsWon);
    out += ",\"WinningStreak\":";
    AppendInt(out, d.WinningStreak);
    out += '}';
  }
  out += "]}";
  return out;
}

VelStatisticsLoader VelStatisticsLoader::FromJson(std::string_view text) {
  VelStatisticsLoader loader;
  // No exceptions: a parse failure gives a discarded value.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  // A failed parse is not an object either, so this one check also covers text that is not JSON.
  if (!root.is_object()) return loader;
  const auto it = root.find("statistics");
  if (it == root.end() || !it->is_array()) return loader;
  loader.statistics.reserve(it->size());
  for (const Json& record : *it) loader.statistics.push_back(ReadRecord(record));
  return loader;
}

std::vector<VelStatisticData> DefaultStatistics() {
  std::vector<VelStatisticData> records;
  records.reserve(kAllCities.size());
  // RandomStatisticsForLevel pairs these records with its profiles by index, so the order of this
  // loop matters.
  for (VelCity city : kAllCities) {
    VelStatisticData data;
    data.City = city;
    data.CityName = VelStatisticsExtension::GetName(city);
    records.push_back(std::move(data));
  }
  return records;
}

}  // namespace VelModel
