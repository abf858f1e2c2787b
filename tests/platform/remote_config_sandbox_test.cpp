// The remote-configuration sandbox: reading a JSON key/value set with typed defaults, refreshes
// that replace the whole set, fetches completing on the main thread, and the update signal.
#include "platform/sandbox/remote_config_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/remote_config/remote_config_values.h"

using namespace engine;

namespace {

// Reads one JSON set through each typed getter. The numeric defaults are -1, a value no entry
// holds, so a fallback cannot be mistaken for a conversion.
TEST(RemoteConfigValues, TypedReadsConvertOrFallBackToTheDefault) {
  const auto values = RemoteConfigValues::FromJson(R"({
    "int": 5, "intText": "42", "whole": 5.0, "half": 5.5, "big": 3000000000, "huge": 1e300,
    "word": "abc", "flag": true, "none": null, "list": [1], "object": {"a": 1},
    "negative": -7, "floatText": "1.25", "empty": ""})");
  ASSERT_TRUE(values);
  struct IntCase {
    const char* key;
    std::int32_t expected;
  };
  // Text converts when it spells a number, and 5.0 counts as whole, but 5.5 is not rounded.
  // 3000000000 is above the 32-bit maximum of 2147483647 and gives the default instead of
  // wrapping. A boolean is not read as 0 or 1.
  for (const IntCase& c : {IntCase{"int", 5},
                           {"intText", 42},
                           {"whole", 5},
                           {"negative", -7},
                           {"half", -1},
                           {"big", -1},
                           {"word", -1},
                           {"flag", -1},
                           {"none", -1},
                           {"list", -1},
                           {"missing", -1},
                           {"empty", -1}})
    EXPECT_EQ(values->GetInt(c.key, -1), c.expected) << c.key;
  struct FloatCase {
    const char* key;
    float expected;
  };
  // 1e300 is a valid JSON number but far beyond the range of a float (about 3.4e38), so the
  // default comes back rather than infinity.
  for (const FloatCase& c : {FloatCase{"half", 5.5f},
                             {"int", 5.0f},
                             {"floatText", 1.25f},
                             {"huge", -1.0f},
                             {"word", -1.0f},
                             {"flag", -1.0f},
                             {"missing", -1.0f}})
    EXPECT_FLOAT_EQ(values->GetFloat(c.key, -1.0f), c.expected) << c.key;
  struct StringCase {
    const char* key;
    const char* expected;
  };
  // Numbers and booleans turn into their text. An empty text is a value and is returned as it is,
  // while null, an object and a missing key give the default.
  for (const StringCase& c : {StringCase{"word", "abc"},
                              {"int", "5"},
                              {"half", "5.5"},
                              {"flag", "true"},
                              {"empty", ""},
                              {"none", "dflt"},
                              {"object", "dflt"},
                              {"missing", "dflt"}})
    EXPECT_EQ(values->GetString(c.key, "dflt"), c.expected) << c.key;
  // A null counts as a missing key, in line with the reads above that fell back to the default for
  // it.
  EXPECT_FALSE(values->HasKey("none"));
  EXPECT_TRUE(values->HasKey("empty"));
}

TEST(RemoteConfigValues, OnlyAJsonObjectIsASet) {
  // Includes an object cut short and two objects in a row: the whole text has to be one object,
  // not just its beginning. Blanks around it are allowed, as the last check shows.
  for (const char* text : {"", "[]", "5", "\"x\"", "{\"a\":", "null", "{} {}"})
    EXPECT_FALSE(RemoteConfigValues::FromJson(text)) << text;
  EXPECT_TRUE(RemoteConfigValues::FromJson(" {} "));
}

// Gives each test a sandbox with one subscriber already on it, which counts the signals. That
// subscriber is part of any subscriber count a test takes.
class SandboxRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStandardError(false);
    // The queue is shared by the whole process; a task left by an earlier test would otherwise run
    // in the middle of this one.
    MainThread().Drain();
    sandbox.Subscribe([this] { ++updates; });
  }
  SandboxRemoteConfig sandbox;
  int updates = 0;
  LogCapture log;
};

TEST_F(SandboxRemoteConfigTest, ARefreshReplacesTheWholeSetAndSignals) {
  ASSERT_TRUE(sandbox.RefreshFromJson(R"({"a": 1, "b": "two"})"));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(sandbox.GetInt("a", 0), 1);
  // This set has no "a", which tells replacing from merging.
  ASSERT_TRUE(sandbox.RefreshFromJson(R"({"b": "three"})"));
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(sandbox.HasKey("a"));
  EXPECT_EQ(sandbox.GetString("b", ""), "three");

  // Both ways of handing in a set refuse text that is not an object. Each leaves one warning and
  // changes neither the values nor the update count.
  EXPECT_FALSE(sandbox.RefreshFromJson("not json"));
  EXPECT_FALSE(sandbox.StageJson("[1, 2]"));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(sandbox.GetString("b", ""), "three");
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Sandbox remote configuration ignored a value that is not a JSON object"),
            2u);
}

TEST_F(SandboxRemoteConfigTest, AFetchCompletesInTheMainThreadDrain) {
  sandbox.RefreshFromJson(R"({"a": 1})");
  // Staging only prepares what the next fetch will bring. The value stays 1 after RequestRefresh
  // too, and turns 2 when the queue is drained.
  sandbox.StageJson(R"({"a": 2})");
  sandbox.RequestRefresh();
  EXPECT_EQ(sandbox.GetInt("a", 0), 1);
  EXPECT_EQ(updates, 1);
  MainThread().Drain();
  EXPECT_EQ(sandbox.GetInt("a", 0), 2);
  EXPECT_EQ(updates, 2);
  // Nothing staged: the fetch delivers the same set again, and still signals.
  sandbox.RequestRefresh();
  MainThread().Drain();
  EXPECT_EQ(sandbox.GetInt("a", 0), 2);
  EXPECT_EQ(updates, 3);
  // Counts the calls of RequestRefresh; the direct RefreshFromJson at the start is not among them.
  EXPECT_EQ(sandbox.RefreshRequests(), 2);
}

TEST_F(SandboxRemoteConfigTest, AFetchOutstandingWhenTheSandboxGoesNeverCompletes) {
  auto gone = std::make_unique<SandboxRemoteConfig>();
  int goneUpdates = 0;
  gone->Subscribe([&] { ++goneUpdates; });
  gone->RequestRefresh();
  // The fetch is already under way at this point, so its completion has to find out that the
  // sandbox is gone.
  gone.reset();
  MainThread().Drain();  // must not touch the destroyed sandbox
  EXPECT_EQ(goneUpdates, 0);
}

// The first handler removes the second during the same signal, before the second had its turn. The
// second must then be skipped and the third still run, giving 1, 3.
TEST_F(SandboxRemoteConfigTest, HandlersRunInOrderAndMayUnsubscribeWhileSignalled) {
  std::vector<int> order;
  // Captured by reference, since the id is known only after the first handler has been registered.
  // Zero is also what a refused subscription returns.
  RemoteConfigService::Subscription second = 0;
  sandbox.Subscribe([&] {
    order.push_back(1);
    sandbox.Unsubscribe(second);
  });
  second = sandbox.Subscribe([&] { order.push_back(2); });
  sandbox.Subscribe([&] { order.push_back(3); });
  // A null handler is refused and takes no place in the list, so the count below stays at three.
  EXPECT_EQ(sandbox.Subscribe(nullptr), 0u);
  // Even an empty set replaces the current one and signals.
  sandbox.RefreshFromJson("{}");
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(sandbox.SubscriberCount(), 3u);  // the counter of the fixture, 1 and 3
}

TEST(RemoteConfigInstall, AnEmptySandboxAnswersUntilAnotherServiceIsInstalled) {
  // Installing null puts an empty service in place rather than none, so reads still work and give
  // the caller's defaults.
  InstallRemoteConfig(nullptr);
  EXPECT_EQ(RemoteConfig().GetInt("VideoAdReward", 500), 500);
  auto sandbox = std::make_unique<SandboxRemoteConfig>();
  // Filled before it is installed, because the move below gives the pointer away.
  sandbox->RefreshFromJson(R"({"VideoAdReward": 800})");
  InstallRemoteConfig(std::move(sandbox));
  EXPECT_EQ(RemoteConfig().GetInt("VideoAdReward", 500), 800);
  InstallRemoteConfig(nullptr);
  EXPECT_FALSE(RemoteConfig().HasKey("VideoAdReward"));
}

}  // namespace
