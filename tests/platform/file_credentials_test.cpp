// Secrets in owner-only files: only the owner may read them, a name cannot leave the folder,
// and a secret replaced is replaced whole.
#include "platform/secrets/file_credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "server/test_folder.h"

namespace {

TEST(FileCredentials, SecretsAreOwnerOnlyAndNamesStayInTheFolder) {
  const auto folder = FreshTestFolder("orvanta_secrets_") / "credentials";
  engine::FileCredentials store(folder);
  EXPECT_EQ(store.Load("apple-identity-token"), std::nullopt);
  ASSERT_TRUE(store.Save("apple-identity-token", "first-token-that-is-long"));
  ASSERT_TRUE(store.Save("apple-identity-token", "second"));
  EXPECT_EQ(store.Load("apple-identity-token"), "second");

  struct stat file {
  }, dir{};
  ASSERT_EQ(::stat((folder / "apple-identity-token").c_str(), &file), 0);
  ASSERT_EQ(::stat(folder.c_str(), &dir), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);

  for (const char* name : {"../escape", "", ".hidden", "a/b"}) {
    EXPECT_FALSE(store.Save(name, "x")) << name;
    EXPECT_EQ(store.Load(name), std::nullopt) << name;
  }
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
