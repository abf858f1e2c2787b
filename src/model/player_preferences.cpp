/*
 * Turns typed reads and writes of the player's settings, progress and money into entries of the
 * engine's key-value store. Getters and setters pass through a few helpers that settle defaults,
 * flag rules and date text, so a missing or damaged entry is answered at read time and is mostly
 * not repaired. Two pieces of state live outside the store: the cash listener and the source of
 * the review rules. The end-of-hand operations at the bottom are built from the same getters and
 * setters, and a few of them depend on the order of their writes.
 */
#include "model/player_preferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/motion.h"
#include "model/hex.h"
#include "model/uuid.h"

namespace VelModel {

namespace {

// The key texts are what existing records are found by, so an odd spelling has to stay. A changed
// text would read as absent and bring back the default, which for the wallet is 5000 chips.
constexpr std::string_view kWallet = "wallet";
constexpr std::string_view kSound = "sound";
constexpr std::string_view kBestPlayHint = "bestplayhint";
constexpr std::string_view kTablePace = "tablepace";
constexpr std::string_view kFourColourDeck = "fourcolourdeck";
constexpr std::string_view kReduceMotion = "reducemotion";
constexpr std::string_view kCreditedPurchases = "creditedpurchases";
// Bounds the text that is parsed and rewritten for each purchase. The oldest ids are dropped
// first.
constexpr std::size_t kCreditedPurchasesKept = 64;
constexpr std::string_view kDisableAd = "disablead";
constexpr std::string_view kGamesSinceLastAd = "gamessincelastad";
constexpr std::string_view kBiggestWin = "biggestwin";
constexpr std::string_view kCashWon = "cashwon";
constexpr std::string_view kGameOver = "gameover";
constexpr std::string_view kRewardTime = "rewardtime";
constexpr std::string_view kUnlimitedChips = "unlimitedchips";
constexpr std::string_view kStatistics = "statistics";
constexpr std::string_view kHandHistoryCount = "handhistorycount";
constexpr std::string_view kHandHistoryPrefix = "handhistory-";
constexpr std::string_view kHandOnTable = "tablehand";
constexpr std::string_view kPlayerSeed = "playerseed";
constexpr std::string_view kHandNumber = "handnumber";
constexpr std::string_view kUniqueUserId = "uniqueuserid";
constexpr std::string_view kPlayerName = "playerName";
constexpr std::string_view kDisplayLogin = "displaylogin";
constexpr std::string_view kGuest = "guest";
constexpr std::string_view kAvatar = "avatar";
constexpr std::string_view kLevel = "level";
constexpr std::string_view kXp = "xp";
constexpr std::string_view kTheme = "theme";
constexpr std::string_view kGamesWon = "gameswon";
constexpr std::string_view kLastPromptedDate = "lastprompteddate";
constexpr std::string_view kDisplayRateUsPanel = "displayrateuspanel";
constexpr std::string_view kHasReviewed = "hasreviewed";
constexpr std::string_view kLeaderboardFetchDate = "leaderboardfetchdate-";
constexpr std::string_view kDisplayProgress = "displaylprogress";
constexpr std::string_view kLevelRewarded = "levelrewarded";
constexpr std::string_view kAppleUserId = "siwauserid";
constexpr std::string_view kAppleEmail = "siwaemail";

int GetInt(std::string_view key, int absent) {
  return engine::Store().GetInt(key, absent);
}
void SetInt(std::string_view key, int value) {
  engine::Store().SetInt(key, value);
}

// Most flags accept any non-zero integer as true...
bool GetFlag(std::string_view key, bool absent) {
  return GetInt(key, absent ? 1 : 0) != 0;
}
// ...but a few are true only for exactly 1.
bool GetStrictFlag(std::string_view key) {
  // A stored 2 is false here but true through GetFlag, and an absent key is false.
  return GetInt(key, 0) == 1;
}
void SetFlag(std::string_view key, bool value) {
  // Only 1 or 0 is ever written here, so both ways of reading a flag agree on the result.
  SetInt(key, value ? 1 : 0);
}

std::string GetText(std::string_view key) {
  return engine::Store().GetString(key, "");
}
void SetText(std::string_view key, std::string_view value) {
  engine::Store().SetString(key, value);
}

// The counters are not expected to leave the 32-bit range, but a wrapped sum would turn a
// player's totals negative; they stop at the limits instead.
int ClampedSum(int a, int b) {
  // Widened before adding, since overflow of a signed int is undefined. 2147483600 + 100 gives
  // 2147483700 in 64 bits, which is above the limit, so 2147483647 is returned.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// A stored date is the decimal text of the packed form; `absent` answers for empty text and
// for text that does not hold a date. The stored text is left as it is either way.
VelDateTime ReadDate(std::string_view key, const VelDateTime& absent) {
  const std::string text = GetText(key);
  if (text.empty()) return absent;
  std::int64_t packed = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and skips no leading spaces. It stops at the first character
  // that is not part of the number, so the comparison with the end is needed to reject text such
  // as "123abc"; a number too large for 64 bits comes back as an error.
  const auto [last, error] = std::from_chars(text.data(), end, packed);
  if (error != std::errc() || last != end) {
    engine::Log::Warning("Failed to convert string to Int64");
    return absent;
  }
  // A number can parse well and still not be a date, so this second check has its own warning.
  const std::optional<VelDateTime> date = VelDateTime::FromBinary(packed);
  if (!date) {
    engine::Log::Warning("Stored date is out of range");
    return absent;
  }
  return *date;
}

void WriteDate(std::string_view key, const VelDateTime& value) {
  SetText(key, std::to_string(value.ToBinary()));
}

// The listener is a local static, built on first use, so it can be set or called during start-up
// whatever the order in which other statics are built. The reference lets the setter replace it in
// place.
std::function<void(int)>& CashListener() {
  static std::function<void(int)> listener;
  return listener;
}

std::function<VelReviewRules()>& RulesSource() {
  static std::function<VelReviewRules()> source;
  return source;
}

// Gives each mode an entry of its own, such as "leaderboardfetchdate-2" for mode 2. Reader and
// writer both build the key here, so they cannot disagree.
std::string FetchDateKey(int mode) {
  return std::string(kLeaderboardFetchDate) + std::to_string(mode);
}

}  // namespace

const char* VelTablePaceName(VelTablePace pace) {
  switch (pace) {
    case VelTablePace::Normal: return "NORMAL";
    case VelTablePace::Fast: return "FAST";
    case VelTablePace::Instant: return "INSTANT";
  }
  // Reached only by a value outside the three enumerators, for instance one made by a cast.
  return "NORMAL";
}

VelTablePace VelNextTablePace(VelTablePace pace) {
  switch (pace) {
    case VelTablePace::Normal: return VelTablePace::Fast;
    case VelTablePace::Fast: return VelTablePace::Instant;
    case VelTablePace::Instant: return VelTablePace::Normal;
  }
  return VelTablePace::Normal;
}

// The starting 5000 is only an answer for an absent key; reading does not store it.
int VelPlayerPreferences::AvailableCash() {
  return GetInt(kWallet, installationReward);
}
void VelPlayerPreferences::SetAvailableCash(int value) {
  // The store is written before the listener runs, so a listener that reads AvailableCash already
  // sees the new value. It runs inside this call, so one that calls this setter again without a
  // condition would never return.
  SetInt(kWallet, value);
  if (CashListener()) CashListener()(value);
}
void VelPlayerPreferences::SetAvailableCashListener(std::function<void(int)> listener) {
  CashListener() = std::move(listener);
}

bool VelPlayerPreferences::SoundEnabled() {
  return GetFlag(kSound, true);
}
void VelPlayerPreferences::SetSoundEnabled(bool value) {
  SetFlag(kSound, value);
}
bool VelPlayerPreferences::WasPurchaseCredited(const std::string& transactionId) {
  // An empty id never counts as credited, and RememberCreditedPurchase refuses to store one. Other
  // ids must match a whole line, so "12" is not found in "123".
  if (transactionId.empty()) return false;
  std::istringstream lines(GetText(kCreditedPurchases));
  for (std::string line; std::getline(lines, line);)
    if (line == transactionId) return true;
  return false;
}
void VelPlayerPreferences::RememberCreditedPurchase(const std::string& transactionId) {
  // A line break inside an id would split it in two when read back, and neither half would match
  // the id again. Such an id is dropped without a message.
  if (transactionId.empty() || transactionId.find('\n') != std::string::npos) return;
  std::deque<std::string> kept;
  std::istringstream lines(GetText(kCreditedPurchases));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) kept.push_back(line);
  // The list runs from oldest to newest. With 64 ids already kept, the new one makes 65 and the
  // loop below removes one from the front.
  kept.push_back(transactionId);
  while (kept.size() > kCreditedPurchasesKept) kept.pop_front();
  std::string text;
  for (const std::string& id : kept) text += id + "\n";
  SetText(kCreditedPurchases, text);
}
bool VelPlayerPreferences::ShowBestPlay() {
  return GetFlag(kBestPlayHint, false);
}
void VelPlayerPreferences::SetShowBestPlay(bool value) {
  SetFlag(kBestPlayHint, value);
}
VelTablePace VelPlayerPreferences::TablePace() {
  // The number is matched against known paces instead of being cast, so a stored 7 or -1 cannot
  // become an enumerator that does not exist.
  const int stored = GetInt(kTablePace, 0);
  switch (stored) {
    case static_cast<int>(VelTablePace::Fast): return VelTablePace::Fast;
    case static_cast<int>(VelTablePace::Instant): return VelTablePace::Instant;
    default: return VelTablePace::Normal;
  }
}
void VelPlayerPreferences::SetTablePace(VelTablePace value) {
  // Stores the enumerator's position: 0 Normal, 1 Fast, 2 Instant. Reordering the enum would
  // change what existing records mean.
  SetInt(kTablePace, static_cast<int>(value));
}
bool VelPlayerPreferences::FourColourDeck() {
  return GetFlag(kFourColourDeck, false);
}
void VelPlayerPreferences::SetFourColourDeck(bool value) {
  SetFlag(kFourColourDeck, value);
}
bool VelPlayerPreferences::ReduceMotion() {
  // -1 stands for a choice never made. Asking the system on each such read lets a later change of
  // its setting count, while a stored 0 or 1 overrides it.
  const int stored = GetInt(kReduceMotion, -1);
  return stored < 0 ? engine::Motion::SystemPrefersReduced() : stored != 0;
}
void VelPlayerPreferences::SetReduceMotion(bool value) {
  SetInt(kReduceMotion, value ? 1 : 0);
  // Has to follow the write, because ApplyMotion reads the choice back from the store.
  ApplyMotion();
}
void VelPlayerPreferences::ApplyMotion() {
  engine::Motion::SetReduced(ReduceMotion());
}
bool VelPlayerPreferences::AdsDisabled() {
  return GetFlag(kDisableAd, false);
}
void VelPlayerPreferences::SetAdsDisabled(bool value) {
  SetFlag(kDisableAd, value);
}
int VelPlayerPreferences::GamesPlayedSinceLastAd() {
  return GetInt(kGamesSinceLastAd, 0);
}
void VelPlayerPreferences::SetGamesPlayedSinceLastAd(int value) {
  SetInt(kGamesSinceLastAd, value);
}
int VelPlayerPreferences::BiggestWin() {
  return GetInt(kBiggestWin, 0);
}
void VelPlayerPreferences::SetBiggestWin(int value) {
  SetInt(kBiggestWin, value);
}
int VelPlayerPreferences::TotalCashWon() {
  return GetInt(kCashWon, 0);
}
void VelPlayerPreferences::SetTotalCashWon(int value) {
  SetInt(kCashWon, value);
}
bool VelPlayerPreferences::IsGameOver() {
  return GetStrictFlag(kGameOver);
}
void VelPlayerPreferences::SetIsGameOver(bool value) {
  SetFlag(kGameOver, value);
}
VelDateTime VelPlayerPreferences::RewardTime() {
  return ReadDate(kRewardTime, VelDateTime::MinValue());
}
void VelPlayerPreferences::SetRewardTime(const VelDateTime& value) {
  WriteDate(kRewardTime, value);
}
bool VelPlayerPreferences::HasUnlimitedChips() {
  return GetFlag(kUnlimitedChips, false);
}
void VelPlayerPreferences::SetHasUnlimitedChips(bool value) {
  SetFlag(kUnlimitedChips, value);
}
std::string VelPlayerPreferences::HandOnTable() {
  return GetText(kHandOnTable);
}
void VelPlayerPreferences::SetHandOnTable(std::string_view value) {
  // With nothing on the table the entry is removed instead of being kept as an empty text.
  if (value.empty())
    engine::Store().DeleteKey(kHandOnTable);
  else
    SetText(kHandOnTable, value);
}
int VelPlayerPreferences::HandHistoryCount() {
  // A negative stored count reads as 0. The remainder of a negative number is negative or zero in
  // C++, so it would not give a usable slot.
  return std::max(0, GetInt(kHandHistoryCount, 0));
}
void VelPlayerPreferences::SetHandHistoryCount(int value) {
  SetInt(kHandHistoryCount, value);
}
std::string VelPlayerPreferences::HandHistoryEntry(int slot) {
  return GetText(std::string(kHandHistoryPrefix) + std::to_string(slot));
}
void VelPlayerPreferences::SetHandHistoryEntry(int slot, std::string_view value) {
  SetText(std::string(kHandHistoryPrefix) + std::to_string(slot), value);
}
std::string VelPlayerPreferences::PlayerSeed() {
  // The test is for the key, not for its text, so a seed is drawn once and later reads return the
  // same one. The eight bytes become 16 hex digits.
  if (!engine::Store().HasKey(kPlayerSeed)) {
    std::array<std::uint8_t, 8> bytes{};
    // In a seeded run a player's seed of its own, apart from every hand's secret.
    engine::Random::SecretBytes(bytes, ~std::uint64_t{0});
    SetText(kPlayerSeed, HexOf(bytes));
  }
  return GetText(kPlayerSeed);
}
bool VelPlayerPreferences::SetPlayerSeed(std::string_view value) {
  // Counts UTF-8 characters by skipping bytes of the form 10xxxxxx. A two-byte letter such as C3
  // A9 counts once, so 64 three-byte characters pass although they take 192 bytes.
  const auto characters = std::count_if(value.begin(), value.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;  // not a continuation byte
  });
  if (value.empty() || static_cast<std::size_t>(characters) > kPlayerSeedMaxLength) return false;
  SetText(kPlayerSeed, value);
  return true;
}
std::uint64_t VelPlayerPreferences::HandNumber() {
  const std::string text = GetText(kHandNumber);
  std::uint64_t number = 0;
  const char* end = text.data() + text.size();
  // The whole text must be a number: "12x" gives 0 with a warning, not 12. Empty text also fails
  // to parse but gives 0 quietly, since it is the normal state before the first hand.
  const auto [last, error] = std::from_chars(text.data(), end, number);
  if (!text.empty() && (error != std::errc() || last != end))
    engine::Log::Warning("The stored hand number is unreadable; counting from 0");
  return error == std::errc() && last == end ? number : 0;
}
void VelPlayerPreferences::SetHandNumber(std::uint64_t value) {
  // Kept as text because the number has 64 bits and the store's integer entries are written as
  // int.
  SetText(kHandNumber, std::to_string(value));
}
std::string VelPlayerPreferences::Statistics() {
  return GetText(kStatistics);
}
void VelPlayerPreferences::SetStatistics(std::string_view value) {
  SetText(kStatistics, value);
}

std::string VelPlayerPreferences::UniqueUserID() {
  if (!engine::Store().HasKey(kUniqueUserId)) SetText(kUniqueUserId, NewUuidV4());
  return GetText(kUniqueUserId);
}

std::string VelPlayerPreferences::Name() {
  return GetText(kPlayerName);
}
std::string VelPlayerPreferences::NewGuestName() {
  // The upper bound is excluded, so the number runs from 1000 to 9999 and always has four digits.
  // The name is only returned; storing it is left to the caller.
  return "Guest" + std::to_string(engine::Random::Range(1000, 10000));
}
void VelPlayerPreferences::SetName(std::string_view value) {
  SetText(kPlayerName, value);
}
bool VelPlayerPreferences::DisplayLogin() {
  return GetFlag(kDisplayLogin, true);
}
void VelPlayerPreferences::SetDisplayLogin(bool value) {
  SetFlag(kDisplayLogin, value);
}
bool VelPlayerPreferences::IsGuest() {
  return GetFlag(kGuest, true);
}
void VelPlayerPreferences::SetIsGuest(bool value) {
  SetFlag(kGuest, value);
}
int VelPlayerPreferences::AvatarIndex() {
  return GetInt(kAvatar, -1);
}
void VelPlayerPreferences::SetAvatarIndex(int value) {
  SetInt(kAvatar, value);
}
int VelPlayerPreferences::PlayerLevel() {
  return GetInt(kLevel, 1);
}
void VelPlayerPreferences::SetPlayerLevel(int value) {
  engine::StoreBatch batch;
  // Must come before the level is written, because without the key LevelRewarded works from the
  // current level. Going from level 3 to 5 with no panel pending stores 3 first, so two rewards
  // are owed; in the other order the answer would be 5 and nothing would be owed.
  if (!engine::Store().HasKey(kLevelRewarded)) SetLevelRewarded(LevelRewarded());
  SetInt(kLevel, value);
}
int VelPlayerPreferences::LevelRewarded() {
  // Used only while the key is absent. At level 4 with the progress panel pending this gives 3, so
  // one reward is owed; without the panel it gives 4 and none is owed.
  const int settled = PlayerLevel() - (Leaderboards::DisplayProgress() ? 1 : 0);
  return GetInt(kLevelRewarded, settled);
}
void VelPlayerPreferences::SetLevelRewarded(int value) {
  SetInt(kLevelRewarded, value);
}
int VelPlayerPreferences::LevelRewardsOwed() {
  // The first level is where a player starts: nothing is owed for it.
  const long long owed = static_cast<long long>(PlayerLevel()) - std::max(1, LevelRewarded());
  return owed > 0 ? static_cast<int>(owed) : 0;
}
int VelPlayerPreferences::PlayerXP() {
  return GetInt(kXp, 0);
}
void VelPlayerPreferences::SetPlayerXP(int value) {
  SetInt(kXp, value);
}
int VelPlayerPreferences::ThemeIndex() {
  return GetInt(kTheme, 0);
}
void VelPlayerPreferences::SetThemeIndex(int value) {
  SetInt(kTheme, value);
}
int VelPlayerPreferences::GamesWon() {
  return GetInt(kGamesWon, 0);
}
void VelPlayerPreferences::SetGamesWon(int value) {
  SetInt(kGamesWon, value);
}

// The default lets a player who was never prompted pass the interval test in PlayerDidWin: with an
// interval of 7 the absent date lies 7 days back, and 7 >= 7 holds.
VelDateTime VelPlayerPreferences::Reviews::LastPromptedDate() {
  // The default is taken before the read so that an absent date is exactly one interval ago.
  const VelDateTime absent = VelDateTime::Now().AddDays(-Rules().promptIntervalInDays);
  return ReadDate(kLastPromptedDate, absent);
}
void VelPlayerPreferences::Reviews::SetLastPromptedDate(const VelDateTime& value) {
  WriteDate(kLastPromptedDate, value);
}
bool VelPlayerPreferences::Reviews::DisplayPanel() {
  return GetStrictFlag(kDisplayRateUsPanel);
}
void VelPlayerPreferences::Reviews::SetDisplayPanel(bool value) {
  SetFlag(kDisplayRateUsPanel, value);
}
bool VelPlayerPreferences::Reviews::Completed() {
  return GetStrictFlag(kHasReviewed);
}
void VelPlayerPreferences::Reviews::SetCompleted(bool value) {
  SetFlag(kHasReviewed, value);
}

VelReviewRules VelPlayerPreferences::Reviews::Rules() {
  // The source is asked on each call, so changed settings count from the next read. Without one
  // the built-in single win and 7 days apply.
  return RulesSource() ? RulesSource()() : VelReviewRules{};
}
void VelPlayerPreferences::Reviews::SetRulesSource(std::function<VelReviewRules()> source) {
  RulesSource() = std::move(source);
}

VelDateTime VelPlayerPreferences::Leaderboards::LastFetchDate(int mode) {
  const VelDateTime absent = VelDateTime::Now().AddDays(-1);
  return ReadDate(FetchDateKey(mode), absent);
}
void VelPlayerPreferences::Leaderboards::SetLastFetchDate(const VelDateTime& date, int forMode) {
  WriteDate(FetchDateKey(forMode), date);
}
bool VelPlayerPreferences::Leaderboards::DisplayProgress() {
  return GetFlag(kDisplayProgress, false);
}
void VelPlayerPreferences::Leaderboards::SetDisplayProgress(bool value) {
  SetFlag(kDisplayProgress, value);
}

std::string VelPlayerPreferences::Apple::UserID() {
  return GetText(kAppleUserId);
}
void VelPlayerPreferences::Apple::SetUserID(std::string_view value) {
  SetText(kAppleUserId, value);
}
std::string VelPlayerPreferences::Apple::Email() {
  return GetText(kAppleEmail);
}
void VelPlayerPreferences::Apple::SetEmail(std::string_view value) {
  SetText(kAppleEmail, value);
}

// Records first and the review prompt last. A hand of 0 leaves the biggest win and the total as
// they were and stops before games won, so a push is not counted as a win.
void VelPlayerPreferences::PlayerDidWin(int cashWon) {
  if (cashWon > BiggestWin()) SetBiggestWin(cashWon);
  SetTotalCashWon(ClampedSum(TotalCashWon(), cashWon));
  if (cashWon <= 0) return;

  // Counted before the threshold is tested, so this win is included: with a winCount of 1 the
  // first win already qualifies.
  SetGamesWon(ClampedSum(GamesWon(), 1));
  const VelReviewRules rules = Reviews::Rules();
  // Leaving here keeps the panel flag as it was stored.
  if (GamesWon() < rules.winCount || Reviews::Completed()) return;

  // Whole calendar days, so a prompt shown late one evening counts a day by the next morning.
  VelDateTime lastPrompted = Reviews::LastPromptedDate();
  // Must come before the time of day is cut off, because the same moment can fall on different
  // dates: 23:30 UTC is already the next day two hours east.
  if (lastPrompted.Kind() == VelDateTimeKind::Utc) lastPrompted = lastPrompted.ToLocalTime();
  // Both dates sit at midnight, so the division is exact; only the whole count goes to float.
  const std::int64_t wholeDays =
      (VelDateTime::Now().Date().Ticks() - lastPrompted.Date().Ticks()) / VelDateTime::TicksPerDay;
  // The sign is dropped, so a prompt date in the future, as after the clock was set back, counts
  // by its distance in days.
  const float days = std::fabs(static_cast<float>(wholeDays));
  // Writes false as well as true. With an interval of 7, a prompt on the 1st at 23:00 and a win on
  // the 8th at 08:00 give 7 days and show the panel, though only 6 days and 9 hours have passed.
  Reviews::SetDisplayPanel(days >= static_cast<float>(rules.promptIntervalInDays));
}

void VelPlayerPreferences::GameDidFinish() {
  // With ads disabled the counter is held at 0, so if they are enabled again the count starts
  // afresh.
  if (AdsDisabled()) {
    SetGamesPlayedSinceLastAd(0);
  } else {
    SetGamesPlayedSinceLastAd(ClampedSum(GamesPlayedSinceLastAd(), 1));
  }
}

void VelPlayerPreferences::PlayerDidEmptyWallet() {
  SetIsGameOver(true);
  // The free reward falls due 120 seconds from now. Each call replaces the stored time, so a
  // repeated call starts the wait again.
  SetRewardTime(VelDateTime::Now().AddSeconds(WaitTime()));
}

}  // namespace VelModel
