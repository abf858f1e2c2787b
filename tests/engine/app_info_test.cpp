/*
 * Checks where the app's persistent and temporary folders land and which URLs reach the system's
 * opener. Every test gets a fresh folder under the system's temporary one, and points environment
 * variables into it through a scoped object that puts the old values back. The URL tests also
 * place a small script first on PATH; it writes down its arguments, and the test polls for that
 * record. Environment and folder overrides belong to the whole process, so these tests must not
 * run side by side on threads.
 */
#include "engine/core/app_info.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) one environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before anything is set, because the pointer from getenv
  // may stop being valid after setenv.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // An absent old value is unset again and not set to an empty string, since the two are different
  // states of a variable.
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

class AppInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "orvanta-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    AppInfo::OverrideFolders({}, {});
  }
  void TearDown() override {
    // Clears the overrides before the folder they may point into is deleted.
    AppInfo::OverrideFolders({}, {});
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(AppInfoTest, FoldersFollowTheXdgRules) {
  struct Case {
    const char* name;
    std::optional<std::string> data;   // XDG_DATA_HOME relative to the test root, or unset
    std::optional<std::string> cache;  // XDG_CACHE_HOME likewise
    fs::path persistent;
    fs::path temporary;
  };
  const fs::path home = root_ / "home";
  const Case cases[] = {
      {"set", "data", "cache", root_ / "data/orvanta", root_ / "cache/orvanta/tmp"},
      {"unset", std::nullopt, std::nullopt, home / ".local/share/orvanta",
       home / ".cache/orvanta/tmp"},
      {"empty", "", "", home / ".local/share/orvanta", home / ".cache/orvanta/tmp"},
  };
  // The fallback paths start at HOME, so it is redirected too; otherwise the unset and empty cases
  // would create folders in the real home.
  ScopedEnvironment homeVariable("HOME", home.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Turns a table entry into a variable's value: "data" becomes an absolute path under the test
    // root, while unset and empty pass through unchanged because they are cases of their own.
    auto under = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
      if (!v || v->empty()) return v;
      return (root_ / *v).string();
    };
    ScopedEnvironment data("XDG_DATA_HOME", under(c.data));
    ScopedEnvironment cache("XDG_CACHE_HOME", under(c.cache));
    EXPECT_EQ(AppInfo::PersistentFolder(), c.persistent);
    EXPECT_EQ(AppInfo::TemporaryFolder(), c.temporary);
    // Asking for a folder also creates it, including the missing parents.
    EXPECT_TRUE(fs::is_directory(c.persistent));
    EXPECT_TRUE(fs::is_directory(c.temporary));
  }

  // A relative value is invalid under the XDG rules and is ignored.
  ScopedEnvironment data("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(AppInfo::PersistentFolder(), home / ".local/share/orvanta");
}

TEST_F(AppInfoTest, OverrideReplacesBothFoldersAndEmptyRestoresXdg) {
  ScopedEnvironment data("XDG_DATA_HOME", (root_ / "xdg-data").string());
  ScopedEnvironment cache("XDG_CACHE_HOME", (root_ / "xdg-cache").string());

  // Override paths are used exactly as given, whereas the XDG ones get "orvanta" or "orvanta/tmp"
  // appended.
  AppInfo::OverrideFolders(root_ / "sim/persistent", root_ / "sim/temporary");
  EXPECT_EQ(AppInfo::PersistentFolder(), root_ / "sim/persistent");
  EXPECT_EQ(AppInfo::TemporaryFolder(), root_ / "sim/temporary");
  EXPECT_TRUE(fs::is_directory(root_ / "sim/persistent"));
  EXPECT_TRUE(fs::is_directory(root_ / "sim/temporary"));

  // Each folder is overridden separately, so an empty path restores just that one.
  AppInfo::OverrideFolders(root_ / "sim/persistent", {});
  EXPECT_EQ(AppInfo::PersistentFolder(), root_ / "sim/persistent");
  EXPECT_EQ(AppInfo::TemporaryFolder(), root_ / "xdg-cache/orvanta/tmp");

  AppInfo::OverrideFolders({}, {});
  EXPECT_EQ(AppInfo::PersistentFolder(), root_ / "xdg-data/orvanta");
}

// A stand-in xdg-open on PATH records what it received.
class OpenUrlTest : public AppInfoTest {
 protected:
  void SetUp() override {
    AppInfoTest::SetUp();
    fs::create_directories(root_ / "bin");
    record_ = root_ / "received";
    const fs::path script = root_ / "bin/xdg-open";
    // The script records the argument count and the first argument. It writes to a .part file and
    // renames it when done, so the polling test never reads a half-written record.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s|%s' \"$#\" \"$1\" > '" << record_.string() << ".part'\n"
                          << "mv '" << record_.string() << ".part' '" << record_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    Log::SetEchoToStandardError(false);
  }
  void TearDown() override {
    Log::SetEchoToStandardError(true);
    AppInfoTest::TearDown();
  }

  // The opener runs as a process of its own, so its record can appear after OpenURL has returned.
  // Waits at most 500 times 10 ms, about five seconds, and then gives nullopt.
  std::optional<std::string> WaitForRecord() const {
    for (int i = 0; i < 500 && !fs::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(record_)) return std::nullopt;
    std::ifstream in(record_);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path record_;
};

TEST_F(OpenUrlTest, HandsTheUrlOverAsOneUntouchedArgument) {
  ScopedEnvironment path("PATH", (root_ / "bin").string() + ":/usr/bin:/bin");
  for (const std::string url :
       {"https://example.test/a b?q='x'&r=\"y\";$(touch pwned)`id`|*",
        "market://details?id=com.example.game&hl=en", "MAILTO:help@example.test"}) {
    // Removes the previous URL's record, which would otherwise end the wait at once.
    fs::remove(record_);
    ASSERT_TRUE(AppInfo::OpenURL(url)) << url;
    // A count of 1 shows that the spaces and quotes did not split the URL, and the exact text
    // shows that no shell expanded it.
    EXPECT_EQ(WaitForRecord(), "1|" + url);
  }
}

TEST_F(OpenUrlTest, RefusesBadUrlsAndReportsAMissingOpener) {
  {
    ScopedEnvironment path("PATH", (root_ / "bin").string() + ":/usr/bin:/bin");
    for (const std::string url :
         {"", "-", "--help", "https://a.test/\nsecond line", "file:///etc/passwd", "/usr/bin/xterm",
          "javascript:alert(1)", "smb://host/share", "no-scheme"}) {
      EXPECT_FALSE(AppInfo::OpenURL(url)) << url;
    }
    // Gives a script started by mistake time to leave its record before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record_));
  }
  // This PATH names a folder that was never created, so no opener is found and even an acceptable
  // URL returns false.
  ScopedEnvironment path("PATH", (root_ / "empty").string());
  EXPECT_FALSE(AppInfo::OpenURL("https://example.test/"));
}

}  // namespace
}  // namespace engine
