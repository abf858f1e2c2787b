/*
 * Checks the static player preferences from both sides: values written through the setters are
 * looked up in the raw store, and raw values put in the store are read through the getters. The
 * fixture gives each test an empty in-memory store, no review rules source, a fixed time zone and
 * a clock stopped at 15:00 on 10 May 2024, so dates derived from the present can be stated
 * exactly. Later tests drive game events, such as a win or an emptied wallet, and then look at
 * several values, because one event can change more than one of them.
 */
#include "model/player_preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "scoped_time_zone.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Store;
using VelModel::VelDateTime;
using VelModel::VelDateTimeKind;
using VelModel::VelReviewRules;
using Prefs = VelModel::VelPlayerPreferences;

// 8-4-4-4-12 lowercase hex digits, version digit 4, variant digit 8, 9, a or b.
bool IsUuidV4(const std::string& text) {
  // The length is settled first, so the reads of positions 14 and 19 at the end stay inside the
  // text.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  // Position 14 is the first digit of the third group and position 19 the first of the fourth,
  // where a version 4 UUID keeps its version and variant.
  return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

VelDateTime Local(int y, int m, int d, int h, int mi = 0) {
  return VelDateTime::FromCivil(y, m, d, h, mi, 0, VelDateTimeKind::Local);
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    // A new store leaves every key absent, which the tests of default values depend on.
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    Prefs::Reviews::SetRulesSource({});
    SetNow(Local(2024, 5, 10, 15));
  }
  void TearDown() override {
    // The clock override and the rules source are static and outlive the fixture object, so both
    // are cleared here.
    VelDateTime::SetNowForTests(std::nullopt);
    Prefs::Reviews::SetRulesSource({});
  }

  static void SetNow(const VelDateTime& now) { VelDateTime::SetNowForTests(now); }
  // Builds the text expected in the store for a date: its packed integer written in decimal.
  static std::string StoredDateText(const VelDateTime& date) {
    return std::to_string(date.ToBinary());
  }

  // As a member, the zone is set before SetUp makes its first local date and put back after
  // TearDown has run.
  ScopedTimeZone zone_{kCentralEurope};
};

// With no key stored, every value comes from a fallback. The fallbacks of the flags differ: sound,
// login display and guest read as true, the others as false, so a missing key can't simply be
// taken as zero.
TEST_F(PreferencesTest, FreshInstallationReadsTheDefaults) {
  EXPECT_EQ(Prefs::AvailableCash(), 5000);
  EXPECT_TRUE(Prefs::SoundEnabled());
  EXPECT_FALSE(Prefs::AdsDisabled());
  EXPECT_TRUE(Prefs::DisplayLogin());
  EXPECT_TRUE(Prefs::IsGuest());
  EXPECT_EQ(Prefs::AvatarIndex(), -1);
  EXPECT_EQ(Prefs::PlayerLevel(), 1);
  EXPECT_EQ(Prefs::PlayerXP(), 0);
  EXPECT_EQ(Prefs::ThemeIndex(), 0);
  EXPECT_EQ(Prefs::GamesPlayedSinceLastAd(), 0);
  EXPECT_EQ(Prefs::BiggestWin(), 0);
  EXPECT_EQ(Prefs::TotalCashWon(), 0);
  EXPECT_EQ(Prefs::GamesWon(), 0);
  EXPECT_FALSE(Prefs::IsGameOver());
  EXPECT_FALSE(Prefs::HasUnlimitedChips());
  EXPECT_FALSE(Prefs::Reviews::DisplayPanel());
  EXPECT_FALSE(Prefs::Reviews::Completed());
  EXPECT_FALSE(Prefs::Leaderboards::DisplayProgress());
  EXPECT_EQ(Prefs::Name(), "");
  EXPECT_EQ(Prefs::Statistics(), "");
  EXPECT_EQ(Prefs::Apple::UserID(), "");
  EXPECT_EQ(Prefs::Apple::Email(), "");
  EXPECT_EQ(Prefs::RewardTime(), VelDateTime::MinValue());
  EXPECT_EQ(Prefs::WaitTime(), 120);
  EXPECT_EQ(Prefs::CashReward(), 1500);
  EXPECT_EQ(Prefs::IAPCashReward(), 50000);
  EXPECT_EQ(Prefs::IAPCashLowerThreshold(), 10000);
}

// Looking into the store as well as through the getter catches a setter and getter that agree with
// each other on a wrong key.
TEST_F(PreferencesTest, EachPropertyWritesItsOwnKey) {
  struct IntCase {
    const char* key;
    std::function<void(int)> set;
    std::function<int()> get;
  };
  const IntCase ints[] = {
      {"wallet", Prefs::SetAvailableCash, Prefs::AvailableCash},
      {"gamessincelastad", Prefs::SetGamesPlayedSinceLastAd, Prefs::GamesPlayedSinceLastAd},
      {"avatar", Prefs::SetAvatarIndex, Prefs::AvatarIndex},
      {"level", Prefs::SetPlayerLevel, Prefs::PlayerLevel},
      {"xp", Prefs::SetPlayerXP, Prefs::PlayerXP},
      {"theme", Prefs::SetThemeIndex, Prefs::ThemeIndex},
      {"gameswon", Prefs::SetGamesWon, Prefs::GamesWon},
  };
  for (const IntCase& c : ints) {
    // 42 is none of the defaults of these getters, so a value that was never written can't pass.
    c.set(42);
    EXPECT_EQ(Store().GetInt(c.key, -1), 42) << c.key;
    EXPECT_EQ(c.get(), 42) << c.key;
  }

  struct FlagCase {
    const char* key;
    std::function<void(bool)> set;
    std::function<bool()> get;
  };
  const FlagCase flags[] = {
      {"sound", Prefs::SetSoundEnabled, Prefs::SoundEnabled},
      {"disablead", Prefs::SetAdsDisabled, Prefs::AdsDisabled},
      {"gameover", Prefs::SetIsGameOver, Prefs::IsGameOver},
      {"unlimitedchips", Prefs::SetHasUnlimitedChips, Prefs::HasUnlimitedChips},
      {"displaylogin", Prefs::SetDisplayLogin, Prefs::DisplayLogin},
      {"guest", Prefs::SetIsGuest, Prefs::IsGuest},
      {"displayrateuspanel", Prefs::Reviews::SetDisplayPanel, Prefs::Reviews::DisplayPanel},
      {"hasreviewed", Prefs::Reviews::SetCompleted, Prefs::Reviews::Completed},
      {"displaylprogress", Prefs::Leaderboards::SetDisplayProgress,
       Prefs::Leaderboards::DisplayProgress},
  };
  for (const FlagCase& c : flags) {
    // Both values are written because some flags default to true and others to false; a single
    // value could match a default by chance.
    for (const bool value : {true, false}) {
      c.set(value);
      // Flags are stored as the integers 1 and 0. The fallback of -1 tells a missing key from a
      // stored 0.
      EXPECT_EQ(Store().GetInt(c.key, -1), value ? 1 : 0) << c.key;
      EXPECT_EQ(c.get(), value) << c.key;
    }
  }

  struct TextCase {
    const char* key;
    std::function<void(std::string_view)> set;
    std::function<std::string()> get;
  };
  const TextCase texts[] = {
      {"statistics", Prefs::SetStatistics, Prefs::Statistics},
      {"playerName", Prefs::SetName, Prefs::Name},
      {"siwauserid", Prefs::Apple::SetUserID, Prefs::Apple::UserID},
      {"siwaemail", Prefs::Apple::SetEmail, Prefs::Apple::Email},
  };
  for (const TextCase& c : texts) {
    c.set("Ada");
    EXPECT_EQ(Store().GetString(c.key, "?"), "Ada") << c.key;
    EXPECT_EQ(c.get(), "Ada") << c.key;
  }
}

TEST_F(PreferencesTest, MostFlagsReadAnyNonZeroButSomeOnlyExactlyOne) {
  struct Case {
    const char* key;
    std::function<bool()> get;
    // True for flags that accept exactly 1; the rest take any value but 0 as true.
    bool strict;
  };
  const Case cases[] = {
      {"sound", Prefs::SoundEnabled, false},
      {"disablead", Prefs::AdsDisabled, false},
      {"unlimitedchips", Prefs::HasUnlimitedChips, false},
      {"displaylogin", Prefs::DisplayLogin, false},
      {"guest", Prefs::IsGuest, false},
      {"displaylprogress", Prefs::Leaderboards::DisplayProgress, false},
      {"gameover", Prefs::IsGameOver, true},
      {"hasreviewed", Prefs::Reviews::Completed, true},
      {"displayrateuspanel", Prefs::Reviews::DisplayPanel, true},
  };
  for (const Case& c : cases) {
    // With 2 or -1 stored, sound reads as true but gameover as false. Giving all flags one shared
    // reader would change how such stored values are understood.
    for (const int stored : {2, -1}) {
      Store().SetInt(c.key, stored);
      EXPECT_EQ(c.get(), !c.strict) << c.key << " = " << stored;
    }
    Store().SetInt(c.key, 1);
    EXPECT_TRUE(c.get()) << c.key;
  }
}

// The first read creates the id and stores it, so the second read returns the same text. Once the
// key is deleted, the next read creates a different id.
TEST_F(PreferencesTest, UniqueUserIdIsAVersion4UuidCreatedOnce) {
  const std::string first = Prefs::UniqueUserID();
  EXPECT_TRUE(IsUuidV4(first)) << first;
  EXPECT_EQ(Prefs::UniqueUserID(), first);
  EXPECT_EQ(Store().GetString("uniqueuserid", ""), first);

  Store().DeleteKey("uniqueuserid");
  const std::string second = Prefs::UniqueUserID();
  EXPECT_TRUE(IsUuidV4(second)) << second;
  EXPECT_NE(second, first);

  Store().SetString("uniqueuserid", "");
  EXPECT_EQ(Prefs::UniqueUserID(), "");
}

TEST_F(PreferencesTest, DatesAreStoredPackedAndReadBack) {
  const VelDateTime shown = Local(2024, 5, 3, 21, 45);
  Prefs::Reviews::SetLastPromptedDate(shown);
  const std::string text = Store().GetString("lastprompteddate", "");
  EXPECT_EQ(text, StoredDateText(shown));
  // A local date packs into a negative number, so whatever reads the text back has to accept a
  // sign.
  EXPECT_EQ(text.front(), '-');
  EXPECT_EQ(Prefs::Reviews::LastPromptedDate(), shown);

  // All three modes are written before one is read back, and the minute differs by mode. If the
  // modes shared a key, the last write would show up in the reads of the others.
  for (const int mode : {0, 1, 2}) {
    const VelDateTime fetched = Local(2024, 5, 10, 9, mode);
    Prefs::Leaderboards::SetLastFetchDate(fetched, mode);
    EXPECT_EQ(Store().GetString("leaderboardfetchdate-" + std::to_string(mode), ""),
              StoredDateText(fetched));
  }
  for (const int mode : {0, 1, 2}) {
    EXPECT_EQ(Prefs::Leaderboards::LastFetchDate(mode), Local(2024, 5, 10, 9, mode));
  }
}

// Defaults are counted back from the stopped clock: seven days for the review prompt, giving 3 May
// 15:00, and one day for the leaderboard fetch, giving 9 May 15:00.
TEST_F(PreferencesTest, AbsentDatesReadAsTheirDefaults) {
  EXPECT_EQ(Prefs::Reviews::LastPromptedDate(), Local(2024, 5, 3, 15));
  EXPECT_EQ(Prefs::Leaderboards::LastFetchDate(1), Local(2024, 5, 9, 15));
  // The second number of the rules is the interval in days, so the default moves to 10 - 3 = 7
  // May.
  Prefs::Reviews::SetRulesSource([] { return VelReviewRules{1, 3}; });
  EXPECT_EQ(Prefs::Reviews::LastPromptedDate(), Local(2024, 5, 7, 15));
}

TEST_F(PreferencesTest, UnreadableDateTextFallsBackAndStaysStored) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first three texts fail as numbers: no digits, letters after digits, and a value beyond 64
  // bits. The text -1 is a valid number but no valid date, hence its own message.
  const Case cases[] = {
      {"yesterday", "Failed to convert string to Int64"},
      {"12ab", "Failed to convert string to Int64"},
      {"99999999999999999999", "Failed to convert string to Int64"},
      {"-1", "Stored date is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Store().SetString("leaderboardfetchdate-2", c.text);
    Store().SetString("rewardtime", c.text);
    // Created anew in each round, so warnings of an earlier case aren't counted again.
    LogCapture log;
    EXPECT_EQ(Prefs::Leaderboards::LastFetchDate(2), Local(2024, 5, 9, 15));
    EXPECT_EQ(Prefs::RewardTime(), VelDateTime::MinValue());
    // Two dates are read, and each read logs one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, c.message), 2u);
    // Reading falls back without repairing or deleting the stored text.
    EXPECT_EQ(Store().GetString("leaderboardfetchdate-2", ""), c.text);
  }
}

TEST_F(PreferencesTest, EmptyingTheWalletStartsTheRewardWait) {
  Prefs::PlayerDidEmptyWallet();
  EXPECT_EQ(Store().GetInt("gameover", 0), 1);
  EXPECT_TRUE(Prefs::IsGameOver());
  // The wait of 120 seconds added to 15:00:00 gives 15:02:00.
  const VelDateTime due = VelDateTime::FromCivil(2024, 5, 10, 15, 2, 0, VelDateTimeKind::Local);
  EXPECT_EQ(Prefs::RewardTime(), due);
  EXPECT_EQ(Store().GetString("rewardtime", ""), StoredDateText(due));
}

TEST_F(PreferencesTest, WinBookkeeping) {
  Prefs::PlayerDidWin(500);
  EXPECT_EQ(Prefs::BiggestWin(), 500);
  EXPECT_EQ(Prefs::TotalCashWon(), 500);
  EXPECT_EQ(Prefs::GamesWon(), 1);

  // A push: nothing counts, and the biggest win is not lowered.
  Prefs::Reviews::SetDisplayPanel(false);
  Prefs::PlayerDidWin(0);
  EXPECT_EQ(Prefs::BiggestWin(), 500);
  EXPECT_EQ(Prefs::TotalCashWon(), 500);
  EXPECT_EQ(Prefs::GamesWon(), 1);
  // The first win had raised this flag, so it was lowered above to show that a zero win leaves it
  // alone.
  EXPECT_FALSE(Prefs::Reviews::DisplayPanel());

  // Equal is not bigger.
  Prefs::PlayerDidWin(500);
  EXPECT_EQ(Prefs::BiggestWin(), 500);
  EXPECT_EQ(Prefs::TotalCashWon(), 1000);
  EXPECT_EQ(Prefs::GamesWon(), 2);

  Prefs::PlayerDidWin(200);
  EXPECT_EQ(Prefs::BiggestWin(), 500);
  // The total stands at 1000 + 200 = 1200 here, so adding INT_MAX would overflow an int.
  Prefs::PlayerDidWin(INT_MAX);
  EXPECT_EQ(Prefs::BiggestWin(), INT_MAX);
  EXPECT_EQ(Prefs::TotalCashWon(), INT_MAX);  // stops at the limit instead of wrapping
}

TEST_F(PreferencesTest, ReviewPromptCountsCalendarDays) {
  // A new player's first win prompts: the absent date reads as one interval ago.
  Prefs::PlayerDidWin(50);
  EXPECT_TRUE(Prefs::Reviews::DisplayPanel());

  struct Case {
    const char* what;
    VelDateTime shown;
    VelDateTime win;
    bool prompt;
  };
  // The difference is taken between dates, not hours. From 10 May 23:00 to 17 May 01:00 is only 6
  // days and 2 hours but counts as 17 - 10 = 7 and prompts, while 10 May 01:00 to 16 May 23:00 is
  // nearly 7 full days but counts as 6 and doesn't.
  const Case cases[] = {
      {"one day after", Local(2024, 5, 10, 20), Local(2024, 5, 11, 8), false},
      {"six days later", Local(2024, 5, 10, 1), Local(2024, 5, 16, 23), false},
      {"seven calendar days, under 7x24 hours", Local(2024, 5, 10, 23), Local(2024, 5, 17, 1),
       true},
      {"across a month end", Local(2024, 5, 28, 12), Local(2024, 6, 4, 12), true},
      {"a date in the future", Local(2024, 5, 20, 12), Local(2024, 5, 10, 12), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag starts as the opposite of the expected result, so the win has to write it in both
    // directions: a win that comes too early lowers a raised flag.
    Prefs::Reviews::SetDisplayPanel(!c.prompt);
    Prefs::Reviews::SetLastPromptedDate(c.shown);
    SetNow(c.win);
    Prefs::PlayerDidWin(50);
    EXPECT_EQ(Prefs::Reviews::DisplayPanel(), c.prompt);
  }
}

TEST_F(PreferencesTest, NoPromptAfterTheRateAnswer) {
  Prefs::Reviews::SetCompleted(true);
  Prefs::PlayerDidWin(50);
  // Months later the interval has long passed, so the completed review is what holds the prompt
  // back.
  SetNow(Local(2024, 9, 1, 12));
  Prefs::PlayerDidWin(50);
  EXPECT_FALSE(Prefs::Reviews::DisplayPanel());
  // The key isn't written at all, unlike after an early win, which stores false.
  EXPECT_FALSE(Store().HasKey("displayrateuspanel"));
}

TEST_F(PreferencesTest, PromptWaitsForTheWinCountOfTheRules) {
  // The first number of the rules is the count of wins needed. The date condition is already met,
  // since an absent date reads as seven days ago.
  Prefs::Reviews::SetRulesSource([] { return VelReviewRules{3, 7}; });
  Prefs::PlayerDidWin(10);
  Prefs::PlayerDidWin(10);
  EXPECT_FALSE(Store().HasKey("displayrateuspanel"));
  Prefs::PlayerDidWin(10);
  EXPECT_TRUE(Prefs::Reviews::DisplayPanel());
}

TEST_F(PreferencesTest, FinishedGamesCountTowardsTheNextAdvertisement) {
  Prefs::GameDidFinish();
  Prefs::GameDidFinish();
  EXPECT_EQ(Prefs::GamesPlayedSinceLastAd(), 2);
  Prefs::SetAdsDisabled(true);
  // With advertisements disabled, a finished game sets the count from 2 back to 0 instead of
  // raising it to 3.
  Prefs::GameDidFinish();
  EXPECT_EQ(Prefs::GamesPlayedSinceLastAd(), 0);
  Prefs::GameDidFinish();
  EXPECT_EQ(Prefs::GamesPlayedSinceLastAd(), 0);
}

TEST_F(PreferencesTest, CashWritesReachTheListener) {
  int heard = -1;
  Prefs::SetAvailableCashListener([&heard](int cash) { heard = cash; });
  Prefs::SetAvailableCash(7300);
  EXPECT_EQ(heard, 7300);
  // The listener holds a reference to a local variable, so it must be removed before the test
  // returns.
  Prefs::SetAvailableCashListener({});
  Prefs::SetAvailableCash(10);
  EXPECT_EQ(heard, 7300);
}

}  // namespace
