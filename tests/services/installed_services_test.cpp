// The fresh state of a test puts every installed service back, so that nothing one test
// installs answers in the next.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/analytics_sink.h"
#include "engine/services/credential_store.h"
#include "engine/services/share.h"
#include "support/fresh_state.h"

namespace {

// Counts itself alive, so the test sees when the registry lets it go.
struct Alive {
  explicit Alive(int& count) : count_(count) { ++count_; }
  ~Alive() { --count_; }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  int& count_;
};

class CountedShare final : public engine::ShareService, Alive {
 public:
  using Alive::Alive;
  engine::ShareResult Share(const engine::ShareRequest&) override { return {true, "shared"}; }
};

class CountedAnalytics final : public engine::AnalyticsSink, Alive {
 public:
  using Alive::Alive;
  engine::AnalyticsResult LogEvent(const std::string&, const engine::AnalyticsData&) override {
    return engine::AnalyticsResult::Ok;
  }
};

TEST(InstalledServices, TheFreshStateRemovesEveryServiceATestInstalled) {
  int alive = 0;
  engine::InstallShare(std::make_unique<CountedShare>(alive));
  engine::InstallAnalytics(std::make_unique<CountedAnalytics>(alive));
  ASSERT_TRUE(engine::Credentials().Save("token", "secret"));
  ASSERT_EQ(alive, 2);
  ASSERT_TRUE(engine::Sharing().Share({}).shared);

  support::ResetSharedState();

  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(engine::Sharing().Share({}).shared);  // the stand-in shares nothing
  EXPECT_FALSE(engine::Credentials().Load("token").has_value());
}

}  // namespace
