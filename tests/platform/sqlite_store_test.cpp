/*
 * Tests the SQLite preference store against real files: typed values, survival of a killed
 * process, damaged files, and places that cannot be written. The fixture gives each test its own
 * temporary folder but opens nothing, so the test decides when the file is created, damaged and
 * reopened. Damage is done only while no store is open. The next Open then moves the file aside
 * under a stamped name and either restores the last good copy or starts fresh. Tests that need
 * special rights skip themselves where these are lacking.
 */
#include "platform/sqlite/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode and stream-buffer iterators keep each byte, zeros and white space included, so two
// files can be compared exactly. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The unnamed stream is destroyed at the end of the statement, so the
// bytes are written out before the caller opens the file again.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// "preferences.db.corrupt-" and a UTC stamp such as 20250131T235959Z.
bool LoggedErrorEndingWith(const LogCapture& log, const std::string& end) {
  // Comparing only the end is enough, and needed: the middle of the line contains a time stamp the
  // test cannot know.
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error && line.text.ends_with(end)) return true;
  return false;
}

// Checks the shape only: a D in the pattern stands for a digit and the other characters for
// themselves, so 20250131T235959Z fits, and so would a month of 99. The exact length, 23 + 16
// characters, is checked first. It rejects names with something added and keeps the indexing below
// in range.
bool IsAsideName(const std::string& name) {
  const std::string prefix = "preferences.db.corrupt-";
  const std::string shape = "DDDDDDDDTDDDDDDZ";
  if (name.size() != prefix.size() + shape.size() || !name.starts_with(prefix)) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = name[prefix.size() + i];
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (shape[i] == 'D' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i])
      return false;
  }
  return true;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's, so it needs a string it can change; afterwards
    // that string is the folder's path.
    std::string pattern = (fs::temp_directory_path() / "orvanta-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "preferences.db";
    Log::SetEchoToStandardError(false);
  }
  void TearDown() override {
    Log::SetEchoToStandardError(true);
    fs::remove_all(folder_);
  }

  // Finds the files or folders that were moved aside. SQLite's "-wal" and "-shm" companions are
  // left out, so one damaged store counts once.
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().starts_with("preferences.db.corrupt-") &&
          !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    // Directory iteration has no defined order; sorting gives the callers a stable one.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(SqliteStoreTest, ValuesRoundTripAndSurviveReopening) {
  // The length is given because a string made from the literal alone would end at the zero byte
  // and hold just "a".
  const std::string withNul("a\0b", 3);
  const std::string large(200000, 'x');
  {
    // The inner block closes the store, so the reads after it come from the file and not from the
    // object that wrote it.
    auto store = SqliteStore::Open(file_);
    store->SetInt("zero", 0);
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetString("empty", "");
    store->SetString("unicode", "Zoë \xe2\x99\xa0 21");
    store->SetString("nul", withNul);
    store->SetString("large", large);
    store->SetString("", "empty key");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    store->SetInt("max", INT32_MAX);  // rewriting a key keeps one value
  }
  auto store = SqliteStore::Open(file_);
  // The default differs from the stored 0, so a lost value would not go unnoticed.
  EXPECT_EQ(store->GetInt("zero", 7), 0);
  EXPECT_EQ(store->GetInt("min", 7), INT32_MIN);
  EXPECT_EQ(store->GetInt("max", 7), INT32_MAX);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("unicode", ""), "Zoë \xe2\x99\xa0 21");
  EXPECT_EQ(store->GetString("nul", ""), withNul);
  EXPECT_EQ(store->GetString("large", ""), large);
  EXPECT_EQ(store->GetString("", ""), "empty key");
  EXPECT_FALSE(store->HasKey("gone"));

  store->DeleteAll();
  // Closed explicitly, because the assignment below would otherwise open the second store while
  // the first was still alive.
  store.reset();
  store = SqliteStore::Open(file_);
  EXPECT_FALSE(store->HasKey("zero"));
  EXPECT_FALSE(store->HasKey(""));
}

TEST_F(SqliteStoreTest, MissingKeysGiveDefaultsAndAKeyHoldsOneTypedValue) {
  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("missing"));

  store->SetInt("k", 5);
  // The text takes the place of the integer under the same key, so the integer read finds nothing
  // of its type and gives the default.
  store->SetString("k", "five");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k", ""), "five");

  // A text that looks like a number is still text.
  store->SetString("n", "123");
  EXPECT_EQ(store->GetInt("n", -1), -1);

  store->SetInt("n", 9);
  EXPECT_EQ(store->GetString("n", "none"), "none");
  EXPECT_EQ(store->GetInt("n", -1), 9);
  EXPECT_TRUE(store->HasKey("n"));
}

// The child writes, reports each finished write through a pipe, and is killed by SIGKILL; every
// reported write must be in the file afterwards. In lock step the child waits after each report,
// so the kill lands exactly after a write returned; running free, the kill lands mid-write.
TEST_F(SqliteStoreTest, WritesSurviveSigkillRightAfterTheyReturn) {
  // First index the coming round writes. Each round goes on after the counter found in the file,
  // so it adds new keys to a store that has already been through a kill.
  int next = 0;
  for (const bool lockStep : {true, false, true, false}) {
    SCOPED_TRACE(lockStep ? "lock step" : "free running");
    // Reports run from child to parent, and go from parent to child.
    int reports[2];
    int go[2];
    ASSERT_EQ(pipe(reports), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each side closes the ends it does not use. With no spare write end left open, a read gets
      // end of file when the other process is gone, instead of waiting for ever.
      close(reports[0]);
      close(go[1]);
      auto store = SqliteStore::Open(file_);
      for (int i = next;; ++i) {
        // The key is written before the counter, so a counter of i in the file means that key i
        // was stored as well.
        store->SetString("key-" + std::to_string(i), "value-" + std::to_string(i));
        store->SetInt("counter", i);
        // An int is small enough for a pipe to take in one piece, so the parent does not read half
        // a report. _exit leaves without running the test framework's code inherited through fork.
        if (write(reports[1], &i, sizeof i) != sizeof i) _exit(1);
        char byte;
        if (lockStep && read(go[0], &byte, 1) != 1) _exit(1);
      }
    }
    close(reports[1]);
    close(go[0]);
    const int wanted = 150;
    int last = -1;
    for (int n = 0; n < wanted; ++n) {
      ASSERT_EQ(read(reports[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
      // The last report gets no reply, so in lock step the child is waiting in read when the kill
      // comes. That is why the counter must then equal the last report exactly.
      if (lockStep && n + 1 < wanted) {
        ASSERT_EQ(write(go[1], "g", 1), 1);
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died from the signal and had not already left on its own through _exit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    close(reports[0]);
    close(go[1]);

    auto store = SqliteStore::Open(file_);
    const int counter = store->GetInt("counter", -1);
    if (lockStep) {
      EXPECT_EQ(counter, last);
    } else {
      // Running free, the child may have finished writes whose reports were not read yet, so the
      // counter can be ahead of the last report but not behind it.
      EXPECT_GE(counter, last);
    }
    for (int i = next; i <= last; ++i) {
      ASSERT_EQ(store->GetString("key-" + std::to_string(i), ""), "value-" + std::to_string(i))
          << "write " << i << " lost";
    }
    // After the first round the last report and the counter are both 149, so the second starts at
    // 150. A key stored just before a kill, without its counter, is simply written again with the
    // same value.
    next = counter + 1;
  }
}

// A batch is all or nothing: the child keeps two keys that must always agree, written in
// separate statements of one batch, and is killed mid-write; the file never shows one without
// the other.
TEST_F(SqliteStoreTest, ABatchSurvivesSigkillWholeOrNotAtAll) {
  for (int round = 0; round < 3; ++round) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      // StoreBatch works on the installed store, so the child installs one; the parent never does
      // and opens the file directly.
      InstallStore(SqliteStore::Open(file_));
      for (int i = Store().GetInt("wallet", 0) + 1;; ++i) {
        {
          StoreBatch batch;
          Store().SetInt("wallet", i);
          // All three keys derive from i: for 40 they hold 40, "-40" and 40. Any mixture of two
          // batches would therefore show in the checks below.
          Store().SetString("stake", std::to_string(-i));
          {
            StoreBatch inner;  // nested batches join the outer one
            Store().SetInt("mirror", i);
          }
        }
        // Sent after the batch's block has ended, so a report stands for a finished batch. With
        // one report in 20, the first round's five reports are 20 to 100.
        if (i % 20 == 0 && write(reports[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(reports[1]);
    int last = 0;
    for (int n = 0; n < 5; ++n)
      ASSERT_EQ(read(reports[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(reports[0]);

    auto store = SqliteStore::Open(file_);
    const int wallet = store->GetInt("wallet", 0);
    EXPECT_GE(wallet, last);
    // Compared with the wallet found in the file, not with the last report, because the child may
    // have completed more batches by the time it was killed.
    EXPECT_EQ(store->GetString("stake", ""), std::to_string(-wallet));
    EXPECT_EQ(store->GetInt("mirror", 0), wallet);
  }
}

// One way to put something unusable where the store belongs. The make function gets a path where
// nothing exists yet, and the reason is the text expected in parentheses in the log line.
struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& file);
  const char* reason;
};

void MakeGarbage(const fs::path& file) {
  std::string bytes(8192, '\0');
  // A fixed pattern, so each run has the same bytes; it starts 7, 138, 13 and so lacks the header
  // that SQLite looks for.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  WriteBytes(file, bytes);
}

// Makes a sound SQLite database with somebody else's table, which has to be refused for its
// content and not for its format. A failed ASSERT leaves only this helper, not the test that
// called it.
void MakeForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A real store whose table pages are overwritten: the header is intact, the content is not.
void MakeDamagedPages(const fs::path& file) {
  {
    auto store = SqliteStore::Open(file);
    // 400 values of 100 characters need at least 40000 bytes, well over the four pages of 4096
    // asked for below.
    for (int i = 0; i < 400; ++i)
      store->SetString("key-" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 4096u * 4);
  // Overwrites bytes 4096 to 12287, the second and third page. The first page, which holds the
  // file header, stays as it was.
  for (std::size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, bytes);
  fs::remove(file.string() + ".lastgood");  // no copy to go back to
}

void MakeFolder(const fs::path& file) {
  fs::create_directory(file);
}

class DamagedStoreTest : public SqliteStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsSetAsideAndAFreshStoreStarts) {
  GetParam().make(file_);
  const bool wasFile = fs::is_regular_file(file_);
  // Read before Open moves the file away. A folder has no bytes to compare, so for it only the
  // kind is checked later.
  const std::string original = wasFile ? ReadBytes(file_) : "";

  // Starts after the damage was made, since making it may itself open a store, and exactly one
  // line is expected in the end.
  LogCapture log;
  {
    auto store = SqliteStore::Open(file_);
    store->SetInt("chips", 5000);
  }
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsAsideName(aside[0].filename().string())) << aside[0];
  if (wasFile) {
    // The file is moved, not rewritten: what could not be used is kept byte for byte.
    EXPECT_EQ(ReadBytes(aside[0]), original);
  } else {
    EXPECT_TRUE(fs::is_directory(aside[0]));
  }
  const std::string line = "Store file \"" + file_.string() + "\" is damaged or unreadable (" +
                           GetParam().reason + "); moved it to \"" + aside[0].string() +
                           "\" and starting a fresh store";
  EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << "expected: " << line;
  EXPECT_EQ(log.Lines().size(), 1u);

  log.Clear();
  // The fresh store must be an ordinary one: the next start finds the value and has nothing to
  // report.
  auto reopened = SqliteStore::Open(file_);
  EXPECT_EQ(reopened->GetInt("chips", 0), 5000);
  EXPECT_TRUE(log.Lines().empty());
}

// Two of the reasons, "file is not a database" and "unable to open database file", are SQLite's
// own message texts. The case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(DamagedCase{"Garbage", MakeGarbage, "file is not a database"},
                      DamagedCase{"ForeignDatabase", MakeForeignDatabase,
                                  "not a store of this game"},
                      DamagedCase{"DamagedPages", MakeDamagedPages, "integrity check failed"},
                      DamagedCase{"FolderInItsPlace", MakeFolder, "unable to open database file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that was opened once (so a last good copy exists), then damaged in one way or another.
struct RestoreCase {
  const char* name;
  // Unlike the make function above, this one gets a store file that already exists.
  void (*damage)(const fs::path& file);
};

void FlipBytesInSeveralPages(const fs::path& file) {
  std::string bytes = ReadBytes(file);
  // The first byte of a page says what kind of page it is; 0x5A is no kind at all.
  for (std::size_t page = 1; page * 4096 < bytes.size(); page += 2) bytes[page * 4096] = 0x5A;
  WriteBytes(file, bytes);
}
void Truncate(const fs::path& file) {
  // Keeps the first third, so the beginning looks right but the pages after it are missing.
  fs::resize_file(file, fs::file_size(file) / 3);
}
void ReplaceWithForeignDatabase(const fs::path& file) {
  // Without this SQLite would open the existing store and just add a table to it.
  fs::remove(file);
  MakeForeignDatabase(file);
}

class RestoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ADamagedStoreGoesBackToItsLastGoodCopy) {
  {
    auto store = SqliteStore::Open(file_);
    store->SetString("uniqueuserid", "4b0c4ad2-1f7e-4c39-9a51-6a1f3e0d8b2e");
    for (int i = 0; i < 300; ++i)
      store->SetString("key-" + std::to_string(i), std::string(100, 'v'));
  }
  // By this second start the 301 values are already in the file, so the copy it keeps contains
  // them.
  SqliteStore::Open(file_).reset();  // a start whose check passed keeps the copy
  GetParam().damage(file_);

  LogCapture log;
  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->GetString("uniqueuserid", ""), "4b0c4ad2-1f7e-4c39-9a51-6a1f3e0d8b2e");
  EXPECT_EQ(store->GetString("key-299", ""), std::string(100, 'v'));
  // The damaged file is set aside even though its content could be restored.
  ASSERT_EQ(SetAside().size(), 1u);
  EXPECT_TRUE(LoggedErrorEndingWith(log, "and restored the last good copy"));
}

INSTANTIATE_TEST_SUITE_P(Damage, RestoreTest,
                         ::testing::Values(RestoreCase{"FlippedBytesInSeveralPages",
                                                       FlipBytesInSeveralPages},
                                           RestoreCase{"Truncated", Truncate},
                                           RestoreCase{"ForeignFile", ReplaceWithForeignDatabase},
                                           RestoreCase{"Garbage", MakeGarbage}),
                         [](const auto& info) { return std::string(info.param.name); });

// Chips bought after the start are in the copy once it is kept: damage loses no paid purchase.
TEST_F(SqliteStoreTest, ACopyKeptAfterAPurchaseRestoresItsChips) {
  {
    auto store = SqliteStore::Open(file_);
    ASSERT_TRUE(store->SetInt("wallet", 5000));
    ASSERT_TRUE(store->SetInt("wallet", 55000));  // a pack bought in this run
    // No further start comes between the purchase and the damage, so this call is what brings the
    // 55000 into the copy.
    store->KeepCopy();
  }
  MakeGarbage(file_);
  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->GetInt("wallet", 0), 55000);
}

TEST_F(SqliteStoreTest, ADamagedCopyGivesAFreshStoreAndStaysForInspection) {
  // The temporary store closes at the end of the statement, so the next start finds the value in
  // the file and can copy it.
  SqliteStore::Open(file_)->SetInt("chips", 5000);
  SqliteStore::Open(file_).reset();
  MakeGarbage(file_.string() + ".lastgood");
  MakeGarbage(file_);
  LogCapture log;
  auto store = SqliteStore::Open(file_);
  EXPECT_FALSE(store->HasKey("chips"));
  EXPECT_TRUE(LoggedErrorEndingWith(log, "and starting a fresh store"));
  // The copy could not be used, but it must not be deleted or replaced either.
  EXPECT_TRUE(fs::exists(file_.string() + ".lastgood"));
}

TEST_F(SqliteStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  LogCapture log;
  WriteBytes(file_, "first garbage, long enough to not be an empty database file");
  // Both starts can fall within the same second, so a name made from the stamp alone could come up
  // twice; both files still have to be there at the end.
  SqliteStore::Open(file_).reset();
  WriteBytes(file_, "second garbage, long enough to not be an empty database file");
  SqliteStore::Open(file_).reset();
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
  // Sorted by content, because the order of the names need not tell which file was set aside
  // first.
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(contents[0].starts_with("first"));
  EXPECT_TRUE(contents[1].starts_with("second"));
}

// SQLite takes a file of zero length for a new database, so nothing may be set aside or logged.
TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
  WriteBytes(file_, "");
  LogCapture log;
  auto store = SqliteStore::Open(file_);
  store->SetInt("level", 3);
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store->GetInt("level", 0), 3);
}

TEST_F(SqliteStoreTest, UnusableFolderFallsBackToMemory) {
  WriteBytes(folder_ / "blocker", "a file where a folder should be");
  // A regular file stands where the parent folder would be, so the folder cannot be created.
  const fs::path file = folder_ / "blocker" / "preferences.db";
  LogCapture log;
  auto store = SqliteStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Cannot open store file \"" + file.string() +
                               "\" (unable to open database file); keeping preferences in memory "
                               "for this run"));
  // The store kept in memory must still behave like a normal one while it lives.
  store->SetInt("chips", 12);
  store->SetString("name", "Ana");
  EXPECT_EQ(store->GetInt("chips", 0), 12);
  EXPECT_EQ(store->GetString("name", ""), "Ana");
}

// A small file system of its own (tmpfs; needs root, as CI has), so that a test can fill it.
class FullDiskTest : public SqliteStoreTest {
 protected:
  void SetUp() override {
    SqliteStoreTest::SetUp();
    disk_ = folder_ / "disk";
    fs::create_directories(disk_);
    // Skipping here leaves out the test body, but TearDown still runs; hence the flag, which is
    // set only once there is something to unmount.
    if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=1m") != 0)
      GTEST_SKIP() << "cannot mount a small file system here (not root?)";
    mounted_ = true;
    file_ = disk_ / "preferences.db";
  }
  void TearDown() override {
    // Has to come before the base class removes the folder tree. MNT_DETACH lets the unmount go
    // through even if something on the disk is still in use.
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    SqliteStoreTest::TearDown();
  }
  // Writes a file until the file system refuses more.
  void Fill() {
    std::ofstream out(disk_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
  }
  void Free() { fs::remove(disk_ / "filler"); }

  fs::path disk_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, ABatchThatCannotBeStoredIsRolledBackWhole) {
  auto store = SqliteStore::Open(file_);
  ASSERT_TRUE(store->SetInt("wallet", 1000));
  Fill();
  store->BeginBatch();
  store->SetInt("wallet", 900);
  // Far more than the full disk can take. The small wallet change before it has to be undone
  // together with it.
  store->SetString("stake", std::string(200000, 's'));
  // The result of the batch as a whole is reported here.
  EXPECT_FALSE(store->EndBatch());
  EXPECT_EQ(store->LastFailure(), "database or disk is full");
  EXPECT_EQ(store->GetInt("wallet", 0), 1000);
  EXPECT_FALSE(store->HasKey("stake"));
  Free();
  // The same store object writes again as soon as there is room, without being reopened.
  EXPECT_TRUE(store->SetInt("wallet", 800));
  store.reset();
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("wallet", 0), 800);
}

TEST_F(FullDiskTest, AStoreOnAFullDiskIsOpenedForReadingAndWritesAgainOnceThereIsRoom) {
  {
    auto store = SqliteStore::Open(file_);
    ASSERT_TRUE(store->SetInt("wallet", 4321));
    ASSERT_TRUE(store->SetString("playerName", "Ada"));
  }
  // Removed before the disk is filled, so the start below has neither a copy nor room to make one.
  fs::remove(file_.string() + ".lastgood");
  Fill();
  LogCapture log;
  // Starts as true, so the check below passes only if Open really sets it to false.
  bool inMemory = true;
  auto store = SqliteStore::Open(file_, &inMemory);
  EXPECT_FALSE(inMemory);
  EXPECT_EQ(store->GetInt("wallet", 0), 4321);
  EXPECT_EQ(store->GetString("playerName", ""), "Ada");
  // A refused write must leave the stored value readable.
  EXPECT_FALSE(store->SetInt("wallet", 1));
  EXPECT_EQ(store->GetInt("wallet", 0), 4321);
  Free();
  EXPECT_TRUE(store->SetInt("wallet", 1234));
  store.reset();
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("wallet", 0), 1234);
}

TEST_F(SqliteStoreTest, AReadOnlyFileIsReadAndWrittenOnceItCanBeWrittenAgain) {
  {
    auto store = SqliteStore::Open(file_);
    ASSERT_TRUE(store->SetInt("level", 7));
  }
  // The immutable flag stops even root from writing, which permission bits would not. Setting it
  // needs rights and a file system that supports it.
  if (std::system(("chattr +i " + file_.string() + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot make a file immutable here";
  auto store = SqliteStore::Open(file_);
  EXPECT_TRUE(dynamic_cast<SqliteStore*>(store.get())->ReadOnly());
  EXPECT_EQ(store->GetInt("level", 0), 7);
  store->BeginBatch();
  store->SetInt("level", 8);
  EXPECT_FALSE(store->EndBatch());
  EXPECT_EQ(store->GetInt("level", 0), 7);
  // The flag must be off before TearDown, which could not delete the file otherwise. The checks
  // above use EXPECT, so a failure there still lets the test get to this line.
  ASSERT_EQ(std::system(("chattr -i " + file_.string()).c_str()), 0);
  EXPECT_TRUE(store->SetInt("level", 9));
  EXPECT_EQ(store->GetInt("level", 0), 9);
}

}  // namespace
}  // namespace engine
