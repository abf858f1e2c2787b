// The free chips of the out-of-chips screen with the game killed while COLLECT is written: a real
// game process dies just before and just after the write that says the chips are no longer due,
// and the next start finds the chips either in the wallet or still due, never neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the child; answers its exit status and the first line it printed.
std::pair<int, std::string> RunChild(const fs::path& folder, const char* mode) {
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(ORVANTA_COLLECT_CHILD, ORVANTA_COLLECT_CHILD, folder.c_str(), mode,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* from = fdopen(out[0], "r");
  char buffer[256] = {};
  const std::string line = from && std::fgets(buffer, sizeof buffer, from) ? buffer : "";
  if (from) std::fclose(from);
  int status = 0;
  waitpid(child, &status, 0);
  return {status, line};
}

class CollectKill : public ::testing::TestWithParam<const char*> {};

TEST_P(CollectKill, TheFreeChipsAreInTheWalletOrStillDue) {
  std::string pattern = (fs::temp_directory_path() / "orvanta-collect-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;

  const auto [status, said] = RunChild(folder, GetParam());
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << said;
  const auto [lookStatus, left] = RunChild(folder, "look");
  ASSERT_TRUE(WIFEXITED(lookStatus) && WEXITSTATUS(lookStatus) == 0);
  // Out of chips with 0; the free chips are 1,500.
  if (std::string(GetParam()) == "before")
    EXPECT_EQ(left, "due 1 chips 0\n");
  else
    EXPECT_EQ(left, "due 0 chips 1500\n");
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Moments, CollectKill, ::testing::Values("before", "after"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
