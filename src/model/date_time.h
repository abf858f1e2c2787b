// A calendar date and time in 100-nanosecond ticks since 0001-01-01 00:00, with its kind, and
// the packed 64-bit form in which the player record stores dates.
#pragma once

#include <cstdint>
#include <optional>

namespace VelModel {

enum class VelDateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// "Unspecified", "Utc", "Local"; "" for a value outside the enumeration.
const char* VelDateTimeKindName(VelDateTimeKind kind);

class VelDateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

  // The minimum date, kind unspecified.
  constexpr VelDateTime() = default;
  // ticks are wall-clock ticks of the given kind (local ticks for a local time); they are kept
  // inside [0, MaxTicks].
  constexpr VelDateTime(std::int64_t ticks, VelDateTimeKind kind)
      : ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind(kind) {}

  static constexpr VelDateTime MinValue() { return VelDateTime(); }
  // A calendar date and time; month 1-12, day 1-31. Out-of-range parts give the minimum date.
  static VelDateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                               VelDateTimeKind kind);
  // The current local time.
  static VelDateTime Now();

  // Tests only: Now() answers this time (converted to local time) until cleared with nullopt.
  static void SetNowForTests(std::optional<VelDateTime> now);

  constexpr std::int64_t Ticks() const { return ticks; }
  constexpr VelDateTimeKind Kind() const { return kind; }

  // Calendar arithmetic on the wall clock: a local time plus one day keeps its time of day
  // across a daylight-saving change.
  VelDateTime AddSeconds(std::int64_t seconds) const;
  VelDateTime AddDays(std::int64_t days) const;
  // The same date at 00:00, same kind.
  VelDateTime Date() const;

  // Local time of the same instant; an unspecified time is taken as UTC.
  VelDateTime ToLocalTime() const;
  // UTC of the same instant; an unspecified time is taken as local.
  VelDateTime ToUniversalTime() const;

  // Low 62 bits: ticks (for a local time, the ticks of the same instant in UTC); top two bits:
  // the kind. Local times therefore pack to negative numbers.
  std::int64_t ToBinary() const;
  // Empty for kind bits 3 or ticks beyond MaxTicks. A local time comes back in local time.
  static std::optional<VelDateTime> FromBinary(std::int64_t packed);

  friend constexpr bool operator==(const VelDateTime&, const VelDateTime&) = default;

 private:
  std::int64_t ticks = 0;
  VelDateTimeKind kind = VelDateTimeKind::Unspecified;
};

}  // namespace VelModel
