// Push notifications: one "Notifications" object per run, the dependency check on the service's
// thread, and what is logged of tokens and messages.
#include "services/notifications.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/sandbox/push_sandbox.h"
#include "services_fixture.h"

namespace services_test {
namespace {

using VelUtilities::VelNotifications;

// Runs the notifications object against a sandbox push service, or against none, and reads the
// outcome from the log. Initialise creates a root node whose first frame starts the dependency
// check, so tests run a frame, flush the service and only then send messages. The instance is
// static and its node survives scenes, so most tests destroy the node and run one more frame
// before they end.
class NotificationsTest : public ServicesTest {
 protected:
  void TearDown() override {
    engine::InstallPushNotifications(nullptr);
    ServicesTest::TearDown();
  }
  // The registry owns the service; the reference holds until another one is installed or TearDown
  // removes it.
  engine::SandboxPushNotifications& Install(engine::PushDependencyStatus status) {
    auto owned = std::make_unique<engine::SandboxPushNotifications>(status, 0.0);
    auto& push = *owned;
    engine::InstallPushNotifications(std::move(owned));
    return push;
  }
  int NotificationObjects() {
    int n = 0;
    for (engine::Node* root : engine.Roots()) n += root->Name() == "Notifications" ? 1 : 0;
    return n;
  }
};

TEST_F(NotificationsTest, InitialisingTwiceMakesOneObjectThatSurvivesScenes) {
  Install(engine::PushDependencyStatus::Available);
  VelNotifications::Initialise();
  VelNotifications::Initialise();
  EXPECT_EQ(NotificationObjects(), 1);
  EXPECT_EQ(VelNotifications::Instance()->GetNode().Name(), "Notifications");
  EXPECT_TRUE(VelNotifications::Instance()->GetNode().KeptAcrossScenes());
  // The destruction is given a frame to finish. Initialise must then make a new object and not
  // rely on the one that is gone.
  VelNotifications::Instance()->GetNode().Destroy();
  runner.Frame();
  VelNotifications::Initialise();
  EXPECT_EQ(NotificationObjects(), 1);
}

TEST_F(NotificationsTest, TheTokenIsNeverLoggedAndMessagesNameTheirSender) {
  engine::LogCapture log;
  engine::SandboxPushNotifications& push = Install(engine::PushDependencyStatus::Available);
  std::string token;
  VelNotifications::Initialise();
  runner.Frame();  // its first frame starts the check
  push.Flush();
  // The test subscribes for itself to learn the token, which it needs in order to search the log
  // for it.
  push.SubscribeTokenReceived([&](const std::string& t) { token = t; });
  push.Flush();
  push.SendMessage({"studio-news", {}});
  push.Flush();
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Received a push notification registration token"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Received a new message from: studio-news"));
  // An empty token would be found at position 0 of every line, so the search below would say
  // nothing about logging.
  ASSERT_FALSE(token.empty());
  for (const engine::LogLine& line : log.Lines())
    EXPECT_EQ(line.text.find(token), std::string::npos);
  VelNotifications::Instance()->GetNode().Destroy();
  runner.Frame();
}

TEST_F(NotificationsTest, APlatformWithoutAPushServiceIsNoError) {
  engine::LogCapture log;
  VelNotifications::Initialise();
  // Several frames with a count of exactly one show that the message is not repeated on each
  // frame.
  runner.Frames(3);
  EXPECT_EQ(
      log.Count(engine::LogLevel::Info, "Push notifications are not offered on this platform"), 1u);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  VelNotifications::Instance()->GetNode().Destroy();
  runner.Frame();
}

TEST_F(NotificationsTest, MissingDependenciesAreAnErrorAndNothingIsSubscribed) {
  engine::LogCapture log;
  engine::SandboxPushNotifications& push =
      Install(engine::PushDependencyStatus::UnavailableMissing);
  VelNotifications::Initialise();
  runner.Frame();
  push.Flush();
  // Sent after the check has failed; had the object subscribed all the same, the sender would
  // appear in the log.
  push.SendMessage({"studio-news", {}});
  push.Flush();
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "Could not resolve all push notification dependencies: UnavailableMissing"));
  EXPECT_FALSE(log.ContainsText("Received a new message from: studio-news"));
  VelNotifications::Instance()->GetNode().Destroy();
  runner.Frame();
}

}  // namespace
}  // namespace services_test
