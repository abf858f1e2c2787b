// The game process on a data folder it cannot always write: a small file system that fills
// during play, one that is full before the game starts, and a second game on the same folder.
// The record the next start finds holds exactly the chips the run ended with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "table/hand/hand_journal.h"

namespace {

namespace fs = std::filesystem;
using VelController::VelHandRecord;

struct Outcome {
  int status = -1;  // the exit code
  std::string out;  // standard output and error
  // "chips at end" of the summary, or -1.
  long long ChipsAtEnd() const {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(chips at end\s+([0-9,]+))"))) return -1;
    std::string digits = m[1];
    std::erase(digits, ',');
    return std::stoll(digits);
  }
};

class Game {
 public:
  Game(const fs::path& home, std::vector<std::string> args) : log_(home.parent_path() / "run.log") {
    child_ = fork();
    if (child_ != 0) return;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.parent_path() / "cache").c_str(), 1);
    unsetenv("ORVANTA_LEADERBOARD_URL");
    const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv{const_cast<char*>(ORVANTA_GAME_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(ORVANTA_GAME_BINARY, argv.data());
    _exit(127);
  }
  Outcome Wait() {
    int status = 0;
    waitpid(child_, &status, 0);
    std::ifstream in(log_);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
  }

 private:
  fs::path log_;
  pid_t child_ = -1;
};

std::vector<std::string> AsPlayer(int hands, int seed) {
  return {"--headless",          "--table", "--as-player",       "--autoplay",
          std::to_string(hands), "--seed",  std::to_string(seed)};
}

// The wallet and the hand on the table as the record holds them.
struct Record {
  int wallet = 5000;
  std::optional<VelHandRecord> hand;
  long long Owned() const { return wallet + (hand ? hand->stake - hand->paid : 0); }
};

Record ReadRecord(const fs::path& home) {
  Record record;
  sqlite3* db = nullptr;
  const fs::path file = home / "orvanta" / "preferences.db";
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM store WHERE key IN ('wallet', 'tablehand')",
                         -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (key == "wallet") record.wallet = sqlite3_column_int(s, 1);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      if (key == "tablehand") record.hand = VelHandRecord::FromText(text ? text : "");
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return record;
}

class FullDiskProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvanta-full-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    home_ = folder_ / "home";
    fs::create_directories(home_);
  }
  void TearDown() override {
    if (mounted_) umount2(home_.c_str(), MNT_DETACH);
    fs::remove_all(folder_);
  }
  // The data folder on a 2 MB file system of its own (tmpfs: needs root, as CI has).
  bool MountSmallDisk() {
    mounted_ = mount("tmpfs", home_.c_str(), "tmpfs", 0, "size=2m") == 0;
    return mounted_;
  }
  void Fill() {
    std::ofstream out(home_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
  }
  void Free() { fs::remove(home_ / "filler"); }
  // What the next start holds: a hand left on the table is finished first, by the same play.
  long long NextStartHolds() {
    const Record record = ReadRecord(home_);
    if (!record.hand || !record.hand->dealt) return record.Owned();
    return Game(home_, AsPlayer(1, 99)).Wait().ChipsAtEnd();
  }

  fs::path folder_, home_;
  bool mounted_ = false;
};

TEST_F(FullDiskProcessTest, ADiskThatFillsDuringPlayLosesNothingThatWasShown) {
  if (!MountSmallDisk()) GTEST_SKIP() << "cannot mount a small file system here (not root?)";
  ASSERT_EQ(Game(home_, AsPlayer(5, 3)).Wait().status, 0);
  Game play(home_, AsPlayer(800, 4));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  Fill();
  const Outcome run = play.Wait();
  ASSERT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Your device is full"), std::string::npos) << run.out;
  ASSERT_GT(run.ChipsAtEnd(), 0) << run.out;
  Free();
  EXPECT_EQ(NextStartHolds(), run.ChipsAtEnd()) << run.out;
}

TEST_F(FullDiskProcessTest, AGameStartedOnAFullDiskShowsThePlayersOwnRecordAndDealsNothing) {
  if (!MountSmallDisk()) GTEST_SKIP() << "cannot mount a small file system here (not root?)";
  const Outcome first = Game(home_, AsPlayer(20, 3)).Wait();
  ASSERT_EQ(first.status, 0) << first.out;
  fs::remove(home_ / "orvanta" / "preferences.db.lastgood");
  Fill();
  const Outcome run = Game(home_, AsPlayer(20, 4)).Wait();
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("opened it for reading"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the autoplay stopped after 0 hands: Your device is full"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.ChipsAtEnd(), first.ChipsAtEnd()) << "the player's own chips, not a fresh 5,000";
  Free();
  EXPECT_EQ(ReadRecord(home_).Owned(), first.ChipsAtEnd());
}

// Whether some process holds the record's lock.
bool Locked(const fs::path& home) {
  const int fd = open((home / "orvanta" / "preferences.db.lock").c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

TEST_F(FullDiskProcessTest, ASecondGameOnTheSameRecordIsRefusedAndTheFirstKeepsItsOwn) {
  // Long enough to be still playing while a second one starts, even on a loaded machine.
  Game first(home_, AsPlayer(200, 11));
  for (int i = 0; i < 200 && !Locked(home_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(Locked(home_));
  const Outcome second = Game(home_, AsPlayer(200, 12)).Wait();
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.out.find("the game is already running on the player's record"),
            std::string::npos)
      << second.out;
  const Outcome run = first.Wait();
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadRecord(home_).Owned(), run.ChipsAtEnd());
}

}  // namespace
