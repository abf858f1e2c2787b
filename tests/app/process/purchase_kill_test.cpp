// A chip pack paid for while the game dies before crediting it: a real game process is killed
// between the payment and the credit, and the next start credits the pack exactly once. And the
// ad removal, bought in one run, cannot be bought again in the next nor earn again by a restore.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the child with its standard output on a pipe; answers its pid and the read end.
std::pair<pid_t, FILE*> Start(const fs::path& folder, const char* mode) {
  int out[2];
  if (pipe(out) != 0) return {-1, nullptr};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(ORVANTA_PURCHASE_CHILD, ORVANTA_PURCHASE_CHILD, folder.c_str(), mode,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  return {child, fdopen(out[0], "r")};
}

std::string Line(FILE* from) {
  char buffer[256] = {};
  if (!from || !std::fgets(buffer, sizeof buffer, from)) return "";
  return buffer;
}

// A run that starts the store again: the purchases left open and the player's chips after it.
std::string Resume(const fs::path& folder, const char* mode = "resume") {
  auto [child, out] = Start(folder, mode);
  const std::string line = Line(out);
  std::fclose(out);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return line;
}

TEST(PurchaseKill, APackPaidButNotCreditedIsCreditedOnceAtTheNextStart) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-purchase-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;

  auto [child, out] = Start(folder, "pay");
  ASSERT_GT(child, 0);
  EXPECT_EQ(Line(out), "paid\n");
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::fclose(out);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Paid: the store's books hold the purchase open, for the next start to deliver.
  std::ifstream account(folder / "store_account.json");
  const std::string books((std::istreambuf_iterator<char>(account)),
                          std::istreambuf_iterator<char>());
  EXPECT_NE(books.find("\"product\": \"chips_25k\""), std::string::npos) << books;

  // A new player holds 5000; the pack brings 25000, once.
  EXPECT_EQ(Resume(folder), "open 0 chips 30000\n");
  EXPECT_EQ(Resume(folder), "open 0 chips 30000\n");
  fs::remove_all(folder);
}

// The preferences file cannot be written (the folder can): the chips show, but the store is not
// told the payment is done, so the next start that can store it credits it, once.
TEST(PurchaseKill, APurchaseWhileThePreferencesAreReadOnlyIsCreditedAtTheNextStartThatCanStoreIt) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-readonly-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const std::string file = (folder / "preferences.db").string();
  EXPECT_EQ(Resume(folder), "open 0 chips 5000\n");  // the first start makes the record
  if (std::system(("chattr +i " + file + " 2>/dev/null").c_str()) != 0) {
    fs::remove_all(folder);
    GTEST_SKIP() << "cannot make a file immutable here";
  }
  EXPECT_EQ(Resume(folder, "buy"), "open 1 chips 30000\n");
  // Still read-only: delivered again and shown, still not confirmed.
  EXPECT_EQ(Resume(folder), "open 1 chips 30000\n");
  ASSERT_EQ(std::system(("chattr -i " + file).c_str()), 0);
  EXPECT_EQ(Resume(folder), "open 0 chips 30000\n");
  EXPECT_EQ(Resume(folder), "open 0 chips 30000\n");
  fs::remove_all(folder);
}

// A pack bought, then the preferences file is destroyed: the next start restores the last good
// copy, which holds the pack (the copy is taken again after every credit, not only at start).
TEST(PurchaseKill, ARestoreAfterAPurchaseKeepsItsChips) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-restore-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  EXPECT_EQ(Resume(folder, "buy"), "open 0 chips 30000\n");
  for (const char* suffix : {"-wal", "-shm"})
    fs::remove(folder / ("preferences.db" + std::string(suffix)));
  std::ofstream(folder / "preferences.db", std::ios::binary | std::ios::trunc)
      << std::string(8192, '\x5a');
  EXPECT_EQ(Resume(folder), "open 0 chips 30000\n");
  fs::remove_all(folder);
}

TEST(PurchaseKill, TheAdRemovalIsBoughtOnceAndEarnsOnceAcrossRuns) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-noads-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  // The first run sells it (its restore, of what it just bought, earns nothing more).
  const std::string first = Resume(folder, "noads");
  ASSERT_EQ(first.rfind("offered 1 adsoff 1 xp ", 0), 0u) << first;
  const std::string xp = first.substr(22, first.find(' ', 22) - 22);
  EXPECT_NE(xp, "0");
  // The next run finds it bought: the button is off, a purchase is refused, a restore earns
  // nothing.
  EXPECT_EQ(Resume(folder, "noads"),
            "offered 0 adsoff 1 xp " + xp + " refused \"You own Remove Ads already.\"\n");
  fs::remove_all(folder);
}

}  // namespace
