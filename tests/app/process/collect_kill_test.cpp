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

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::pair<int, std::string> RunChild(const fs::path& folder, const char* mode) {
  return process_test::RunChild(ORVANTA_COLLECT_CHILD, {folder.string(), mode});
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
