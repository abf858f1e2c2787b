// The local player's persistent record: one key of the engine's key-value store per property,
// read from the store every time and written at once, plus the bookkeeping run when a hand ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/date_time.h"

namespace VelModel {

// The tuning behind the review prompt. The remote settings own these values; they hand them
// in through Reviews::SetRulesSource so the model does not depend on the configuration layer.
// How quickly the table deals, flies and pauses: NORMAL as the game has always played, FAST about
// 2.5 times quicker, INSTANT with cards and chips put in place and the result at once.
enum class VelTablePace { Normal, Fast, Instant };
const char* VelTablePaceName(VelTablePace pace);   // "NORMAL", "FAST", "INSTANT"
VelTablePace VelNextTablePace(VelTablePace pace);  // the one after it, INSTANT back to NORMAL

struct VelReviewRules {
  int winCount = 1;              // games won before the first prompt
  int promptIntervalInDays = 7;  // calendar days between prompts
};

class VelPlayerPreferences {
 public:
  VelPlayerPreferences() = delete;

  // "wallet"; the player's wallet owns this key. A write also reaches the wallet at once (see
  // SetAvailableCashListener), so a restored balance is never overwritten by an older one.
  static int AvailableCash();
  static void SetAvailableCash(int value);
  // Called after every write of "wallet" with the value written; one listener, the player's
  // wallet. An empty function removes it.
  static void SetAvailableCashListener(std::function<void(int)> listener);

  static bool SoundEnabled();  // "sound", default true
  static void SetSoundEnabled(bool value);
  // "creditedpurchases": the store transactions most recently credited, one a line, written in
  // the same batch as the chips they brought, so that a purchase redelivered after a crash is
  // not credited twice.
  static bool WasPurchaseCredited(const std::string& transactionId);
  static void RememberCreditedPurchase(const std::string& transactionId);
  static bool ShowBestPlay();  // "bestplayhint", default false: the table's best-play hint
  static void SetShowBestPlay(bool value);
  // "tablepace", default NORMAL; a stored value that names no pace reads as NORMAL.
  static VelTablePace TablePace();
  static void SetTablePace(VelTablePace value);
  // "fourcolourdeck", default false: faces in four suit colours with large corner indices.
  static bool FourColourDeck();
  static void SetFourColourDeck(bool value);
  // "reducemotion": 1 fades instead of flights and nothing looping, 0 full motion; absent (the
  // player never chose) follows the system's prefers-reduced-motion. Setting it puts it in force.
  static bool ReduceMotion();
  static void SetReduceMotion(bool value);
  // Puts the player's motion choice in force (engine/ui/motion.h); the scenes call it as they open.
  static void ApplyMotion();
  static bool AdsDisabled();  // "disablead"
  static void SetAdsDisabled(bool value);
  static int GamesPlayedSinceLastAd();  // "gamessincelastad"
  static void SetGamesPlayedSinceLastAd(int value);
  static int BiggestWin();    // "biggestwin"; written by PlayerDidWin only
  static int TotalCashWon();  // "cashwon"; written by PlayerDidWin only
  static bool IsGameOver();   // "gameover"; true only for a stored 1
  static void SetIsGameOver(bool value);
  // "rewardtime"; written by PlayerDidEmptyWallet only. Absent, empty or unreadable text reads
  // as the minimum date.
  static VelDateTime RewardTime();
  static bool HasUnlimitedChips();  // "unlimitedchips"
  static void SetHasUnlimitedChips(bool value);
  // "tablehand": the hand on the table (its stake, and once dealt its cards and the player's
  // commands), so that a closed or killed game gives the chips back or resumes the hand.
  // Empty when nothing is on the table.
  static std::string HandOnTable();
  static void SetHandOnTable(std::string_view value);
  // "handhistorycount": hands the history has recorded, ever; "handhistory-" + slot: the record
  // of hand n (counted from 0) in slot n modulo the number of hands kept (see VelHandHistory).
  static int HandHistoryCount();
  static void SetHandHistoryCount(int value);
  static std::string HandHistoryEntry(int slot);
  static void SetHandHistoryEntry(int slot, std::string_view value);
  // "playerseed": the player's part of every hand's shuffle, UTF-8 text of 1 to
  // kPlayerSeedMaxLength characters; a random one (16 hex digits) is chosen and kept on the
  // first read.
  static constexpr std::size_t kPlayerSeedMaxLength = 64;
  static std::string PlayerSeed();
  // False, and the seed stays, for an empty or too long text.
  static bool SetPlayerSeed(std::string_view value);
  // "handnumber": the number of the last hand dealt (0 before the first), as decimal text.
  static std::uint64_t HandNumber();
  static void SetHandNumber(std::uint64_t value);
  static std::string Statistics();  // "statistics", the per-city statistics text
  static void SetStatistics(std::string_view value);
  // "uniqueuserid": a version-4 UUID created on the first read and kept from then on.
  static std::string UniqueUserID();
  static std::string Name();  // "playerName"
  // A guest's name: "Guest" followed by four digits of the shared random generator.
  static std::string NewGuestName();
  static void SetName(std::string_view value);
  static bool DisplayLogin();  // "displaylogin", default true
  static void SetDisplayLogin(bool value);
  static bool IsGuest();  // "guest", default true
  static void SetIsGuest(bool value);
  static int AvatarIndex();  // "avatar", default -1 (none chosen)
  static void SetAvatarIndex(int value);
  static int PlayerLevel();  // "level", default 1
  // Before the first change of the level, the level whose reward is settled is written down
  // (see LevelRewarded), so that levels gained later are owed their reward.
  static void SetPlayerLevel(int value);
  // "levelrewarded": the highest level whose level-up reward has been paid (or needs none: the
  // first level, levels brought back from the leaderboard service). A record from before this
  // key counts every level below the stored one as paid, and the stored one too unless its
  // level-up panel is still pending.
  static int LevelRewarded();
  static void SetLevelRewarded(int value);
  // Levels reached whose reward is still to be paid, 0 when none.
  static int LevelRewardsOwed();
  static int PlayerXP();  // "xp"
  static void SetPlayerXP(int value);
  static int ThemeIndex();  // "theme"
  static void SetThemeIndex(int value);
  static int GamesWon();  // "gameswon"
  static void SetGamesWon(int value);

  // Fixed reward figures of the game, held in memory only.
  static constexpr int WaitTime() { return 120; }  // seconds until the free reward
  static constexpr int CashReward() { return 1500; }
  static constexpr int IAPCashReward() { return 50000; }
  static constexpr int IAPCashLowerThreshold() { return 10000; }

  class Reviews {
   public:
    // "lastprompteddate"; absent reads as now minus the prompt interval.
    static VelDateTime LastPromptedDate();
    static void SetLastPromptedDate(const VelDateTime& value);
    static bool DisplayPanel();  // "displayrateuspanel"; true only for a stored 1
    static void SetDisplayPanel(bool value);
    static bool Completed();  // "hasreviewed"; true only for a stored 1
    static void SetCompleted(bool value);

    // The current review tuning; the built-in VelReviewRules until a source is installed.
    static VelReviewRules Rules();
    // An empty function restores the built-in values.
    static void SetRulesSource(std::function<VelReviewRules()> source);
  };

  class Leaderboards {
   public:
    // "leaderboardfetchdate-" + mode (0 all-time, 1 monthly, 2 weekly); absent reads as now
    // minus one day.
    static VelDateTime LastFetchDate(int mode);
    static void SetLastFetchDate(const VelDateTime& date, int forMode);
    static bool DisplayProgress();  // "displaylprogress"
    static void SetDisplayProgress(bool value);
  };

  class Apple {
   public:
    static std::string UserID();  // "siwauserid"
    static void SetUserID(std::string_view value);
    static std::string Email();  // "siwaemail"
    static void SetEmail(std::string_view value);
  };

  // A hand settled in the player's favour (0 for a pushed unsplit hand): biggest win, total
  // won, games won and the review prompt.
  static void PlayerDidWin(int cashWon);
  // Once per finished hand, before the interstitial pacing looks at the counter.
  static void GameDidFinish();
  // The cash after a hand is below the table minimum.
  static void PlayerDidEmptyWallet();

 private:
  static constexpr int installationReward = 5000;

  static void SetBiggestWin(int value);
  static void SetTotalCashWon(int value);
  static void SetRewardTime(const VelDateTime& value);
};

}  // namespace VelModel
