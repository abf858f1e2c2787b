/*
 * Computes dates as a tick count from midnight of 1 January of year 1, paired with a kind that
 * tells UTC from local wall time. Conversions between the two use the platform's offset for the
 * instant, and the packed binary form depends on them because it stores local times as UTC. The
 * current time comes from the system clock unless a process-wide override is set. Adding seconds
 * or days clamps at either end of the range instead of overflowing.
 */
#include "model/date_time.h"

#include <chrono>
#include <ctime>

namespace VelModel {

namespace {

// Ticks of 1970-01-01 00:00, the start of the system clock.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The low 62 bits hold the ticks; the two above them hold the kind.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

std::optional<VelDateTime>& NowOverride() {
  static std::optional<VelDateTime> now;
  return now;
}

// Floor division, so that times before 1970 split into whole seconds correctly.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Integer division truncates toward zero: -1 / 10 gives 0 with a remainder, and the differing
  // signs lower it to -1.
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
std::int64_t LocalOffsetAt(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  // When the platform cannot convert the instant, local time falls back to UTC.
  if (localtime_r(&t, &parts) == nullptr) return 0;
  return parts.tm_gmtoff;
}

std::int64_t SaturatingAdd(std::int64_t ticks, std::int64_t delta) {
  // Compares with the room left before adding, so the sum itself cannot overflow.
  if (delta > 0 && ticks > VelDateTime::MaxTicks - delta) return VelDateTime::MaxTicks;
  if (delta < 0 && ticks < -delta) return 0;
  return ticks + delta;
}

}  // namespace

const char* VelDateTimeKindName(VelDateTimeKind kind) {
  switch (kind) {
    case VelDateTimeKind::Unspecified: return "Unspecified";
    case VelDateTimeKind::Utc: return "Utc";
    case VelDateTimeKind::Local: return "Local";
  }
  return "";
}

VelDateTime VelDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                   VelDateTimeKind kind) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    // Rejected fields, such as 30 February or hour 24, give tick 0, the same ticks as a valid
    // midnight on 1 January of year 1.
    return VelDateTime(0, kind);
  }
  const std::int64_t days = (sys_days(date) - sys_days(std::chrono::year(1) / January / 1)).count();
  const std::int64_t seconds = std::int64_t{hour} * 3600 + minute * 60 + second;
  return VelDateTime(days * TicksPerDay + seconds * TicksPerSecond, kind);
}

VelDateTime VelDateTime::Now() {
  // An override of another kind is converted, so callers get local time either way.
  if (NowOverride()) return NowOverride()->ToLocalTime();
  using namespace std::chrono;
  const std::int64_t sinceEpoch =
      duration_cast<duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(
          system_clock::now().time_since_epoch())
          .count();
  return VelDateTime(kUnixEpochTicks + sinceEpoch, VelDateTimeKind::Utc).ToLocalTime();
}

void VelDateTime::SetNowForTests(std::optional<VelDateTime> now) {
  NowOverride() = now;
}

VelDateTime VelDateTime::AddSeconds(std::int64_t seconds) const {
  // Bounds the count before it is multiplied: anything beyond the whole range clamps at once, and
  // the product of what remains stays close to MaxTicks in size.
  const std::int64_t limit = MaxTicks / TicksPerSecond + 1;
  if (seconds > limit) return VelDateTime(MaxTicks, kind);
  if (seconds < -limit) return VelDateTime(0, kind);
  return VelDateTime(SaturatingAdd(ticks, seconds * TicksPerSecond), kind);
}

VelDateTime VelDateTime::AddDays(std::int64_t days) const {
  const std::int64_t limit = MaxTicks / TicksPerDay + 1;
  if (days > limit) return VelDateTime(MaxTicks, kind);
  if (days < -limit) return VelDateTime(0, kind);
  return VelDateTime(SaturatingAdd(ticks, days * TicksPerDay), kind);
}

VelDateTime VelDateTime::Date() const {
  return VelDateTime(ticks - ticks % TicksPerDay, kind);
}

VelDateTime VelDateTime::ToLocalTime() const {
  // An Unspecified time is read as UTC here, but as local time by ToUniversalTime.
  if (kind == VelDateTimeKind::Local) return *this;
  const std::int64_t unixSeconds = FloorDiv(ticks - kUnixEpochTicks, TicksPerSecond);
  return VelDateTime(ticks + LocalOffsetAt(unixSeconds) * TicksPerSecond, VelDateTimeKind::Local);
}

VelDateTime VelDateTime::ToUniversalTime() const {
  if (kind == VelDateTimeKind::Utc) return *this;
  // The offset depends on the instant we are looking for; two rounds settle it, also next to
  // a daylight-saving change.
  const std::int64_t wallSeconds = FloorDiv(ticks - kUnixEpochTicks, TicksPerSecond);
  // The first look-up treats the wall time as if it were UTC. At one hour ahead, wall time 12:00
  // is looked up at 12:00 UTC, then again at 11:00 UTC, the instant meant.
  std::int64_t offset = LocalOffsetAt(wallSeconds);
  offset = LocalOffsetAt(wallSeconds - offset);
  return VelDateTime(ticks - offset * TicksPerSecond, VelDateTimeKind::Utc);
}

std::int64_t VelDateTime::ToBinary() const {
  // Local times are stored as UTC, so the instant survives being read back under another time
  // zone.
  const std::int64_t stored = kind == VelDateTimeKind::Local ? ToUniversalTime().Ticks() : ticks;
  const auto packed =
      (static_cast<std::uint64_t>(kind) << 62) | (static_cast<std::uint64_t>(stored) & kTicksMask);
  return static_cast<std::int64_t>(packed);
}

std::optional<VelDateTime> VelDateTime::FromBinary(std::int64_t packed) {
  const auto bits = static_cast<std::uint64_t>(packed);
  const auto kindBits = static_cast<std::int32_t>(bits >> 62);
  const auto storedTicks = static_cast<std::int64_t>(bits & kTicksMask);
  // Two bits can also hold 3, which is no kind, and 62 bits can hold more than MaxTicks; both are
  // refused.
  if (kindBits > 2 || storedTicks > MaxTicks) return std::nullopt;
  const auto kind = static_cast<VelDateTimeKind>(kindBits);
  if (kind == VelDateTimeKind::Local) {
    return VelDateTime(storedTicks, VelDateTimeKind::Utc).ToLocalTime();
  }
  return VelDateTime(storedTicks, kind);
}

}  // namespace VelModel
