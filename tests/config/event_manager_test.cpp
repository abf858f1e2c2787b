// The event bus: listener order and identity, lazy lists, locating the scene's bus, and what
// happens with no bus or after a scene change.
#include "config/event_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Has to match the logged text, since the tests count errors by it.
constexpr const char* kNoBus = "One active EventManager must be present in the scene.";

// Collects what listeners heard, in order. It is global because a plain function used as a
// listener cannot capture anything, so each test has to start with it cleared.
std::vector<std::string> g_heard;
void HeardByFunction() {
  g_heard.push_back("function");
}

// A listener that is no Component, so nothing unsubscribes it by itself. Its two methods let a
// test vary the operation while the owner stays the same.
struct Owner {
  std::string name;
  void OnEvent() { g_heard.push_back(name); }
  void OnOther() { g_heard.push_back(name + ".other"); }
};

// The listener pattern every component follows: on while enabled.
class EnabledListener : public Component {
 public:
  explicit EnabledListener(std::string tag) : tag_(std::move(tag)) {}
  void Heard() { g_heard.push_back(tag_); }

 protected:
  // Subscribing and unsubscribing each build their own callback; they match because owner and
  // method are equal.
  void OnEnabled() override { EventManager::StartListening("Ping", this, &EnabledListener::Heard); }
  void OnDisabled() override { EventManager::StopListening("Ping", this, &EnabledListener::Heard); }

 private:
  std::string tag_;
};

// Starts each test with no bus in the scene. Tests that want one call AddBus, which leaves the
// others free to check what happens without it.
class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    Log::SetEchoToStandardError(false);
  }
  void AddBus(const std::string& name = "Events") {
    engine.CreateRoot(name).AddComponent<EventManager>();
  }
  Engine engine;
  HeadlessRunner run{engine};
  LogCapture log;
};

TEST_F(EventManagerTest, ListenersRunInSubscriptionOrderAndAreRemovedByAnEqualCallback) {
  AddBus();
  Owner a{"a"}, b{"b"};
  EventManager::StartListening("Ping", &a, &Owner::OnEvent);
  EventManager::StartListening("Ping", &b, &Owner::OnEvent);
  EventManager::StartListening("Ping", config::EventCallback(&HeardByFunction));
  // The third kind of callback: an owner, a text naming the operation, and the code to run.
  EventManager::StartListening(
      "Ping", config::EventCallback(&a, "tagged", [] { g_heard.push_back("tag"); }));
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b", "function", "tag"}));

  // Each removal uses a callback built anew; the same owner or operation alone matches nothing.
  g_heard.clear();
  // Three near misses: the right owner with another method, the right text with another owner, and
  // a text spelled like a method name, which is not equal to the method itself. None may remove
  // anything.
  EventManager::StopListening("Ping", &a, &Owner::OnOther);
  EventManager::StopListening("Ping", config::EventCallback(&b, "tagged", [] {}));
  EventManager::StopListening("Ping", config::EventCallback(&b, "OnEvent", [] {}));
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b", "function", "tag"}));
  g_heard.clear();
  EventManager::StopListening("Ping", &a, &Owner::OnEvent);
  EventManager::StopListening("Ping", config::EventCallback(&HeardByFunction));
  // The code to run takes no part in the comparison: this empty lambda removes the subscription
  // made with a different one, because owner and text agree.
  EventManager::StopListening("Ping", config::EventCallback(&a, "tagged", [] {}));
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventManagerTest, ListsAreMadeOnFirstSubscriptionAndStayWhenEmptied) {
  AddBus();
  EventManager* bus = EventManager::Instance();
  ASSERT_NE(bus, nullptr);
  // HasListenerList tells a name nobody has subscribed to from one whose listeners have all gone.
  // Neither raising nor unsubscribing creates a list.
  EXPECT_FALSE(bus->HasListenerList("Ping"));
  EventManager::TriggerEvent("Ping");  // nobody ever subscribed: nothing at all
  EventManager::StopListening("Ping", config::EventCallback(&HeardByFunction));
  EXPECT_FALSE(bus->HasListenerList("Ping"));

  Owner a{"a"}, b{"b"};
  EventManager::StartListening("Ping", &a, &Owner::OnEvent);
  EventManager::StartListening("Ping", &b, &Owner::OnEvent);
  EventManager::StartListening("Ping", &a, &Owner::OnEvent);  // twice: runs twice
  EXPECT_EQ(bus->ListenerCount("Ping"), 3u);
  EventManager::TriggerEvent("ping");  // names compare exactly
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b", "a"}));
  // A removal takes back the most recent of equal subscriptions.
  g_heard.clear();
  // The list is a, b, a. Taking away the last a leaves a, b; taking the first would leave b, a,
  // which the next check tells apart.
  EventManager::StopListening("Ping", &a, &Owner::OnEvent);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b"}));
  EventManager::StopListening("Ping", &a, &Owner::OnEvent);
  EventManager::StopListening("Ping", &b, &Owner::OnEvent);
  // The emptied list remains, so the name still counts as known with zero listeners.
  EXPECT_TRUE(bus->HasListenerList("Ping"));
  EXPECT_EQ(bus->ListenerCount("Ping"), 0u);
  EXPECT_FALSE(bus->HasListenerList("VelAdInterstitialDidCloseEvent"));
  EventManager::TriggerEvent("VelAdInterstitialDidCloseEvent");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventManagerTest, StopListeningBeforeAnyBusWasLocatedNeitherSearchesNorLogs) {
  AddBus();
  EXPECT_FALSE(EventManager::IsAvailable());
  // Unsubscribing must not go looking for a bus, since components also do it while a scene is
  // being torn down and its bus may be gone.
  EventManager::StopListening("Ping", config::EventCallback(&HeardByFunction));
  EXPECT_FALSE(EventManager::IsAvailable());
  EXPECT_TRUE(log.Lines().empty());
  EventManager::TriggerEvent("Ping");  // locates
  EXPECT_TRUE(EventManager::IsAvailable());
}

TEST_F(EventManagerTest, WithoutABusEveryLocatingCallLogsAndDoesNothing) {
  Owner a{"a"};
  EventManager::StartListening("Ping", &a, &Owner::OnEvent);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(EventManager::Instance(), nullptr);
  EXPECT_FALSE(EventManager::IsAvailable());
  // One error each from StartListening, TriggerEvent and Instance; IsAvailable only reports and
  // logs nothing.
  EXPECT_EQ(log.Count(LogLevel::Error, kNoBus), 3u);

  // An inactive bus object does not count; once one is there, the search finds it.
  Node& hidden = engine.CreateRoot("Events");
  hidden.AddComponent<EventManager>();
  hidden.SetActive(false);
  // The failed searches are not remembered: each call looks again, which adds a fourth error here
  // and lets the next call find the bus once it is active.
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(log.Count(LogLevel::Error, kNoBus), 4u);
  hidden.SetActive(true);
  EventManager::StartListening("Ping", &a, &Owner::OnEvent);
  EventManager::TriggerEvent("Ping");
  // A single "a" shows that the subscription attempted without a bus was dropped and not kept for
  // later; otherwise it would be heard twice.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a"}));
  // The bus once located is kept while it exists, active or not.
  hidden.SetActive(false);
  // Being active matters only while searching, so a bus that has been located goes on delivering
  // after its node is switched off.
  EXPECT_TRUE(EventManager::IsAvailable());
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(log.Count(LogLevel::Error, kNoBus), 4u);
}

TEST_F(EventManagerTest, AfterASceneChangeTheNextSceneBusIsFoundWithItsOwnListeners) {
  engine.RegisterScene("First", [](Engine& e) {
    e.CreateRoot("Events").AddComponent<EventManager>();
    e.CreateRoot("Listener").AddComponent<EnabledListener>("first");
  });
  engine.RegisterScene(
      "Second", [](Engine& e) { e.CreateRoot("SecondEvents").AddComponent<EventManager>(); });
  engine.LoadScene("First");
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"first"}));

  // Unloading "First" disables its listener while the bus is already gone: a silent no-op.
  engine.LoadScene("Second");
  // Loading the scene does not locate its bus; the raise on the next line does.
  EXPECT_FALSE(EventManager::IsAvailable());
  EventManager::TriggerEvent("Ping");
  EventManager* second = EventManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetNode().Name(), "SecondEvents");
  // The first scene's listener unsubscribed as it was disabled, so nothing of it reaches the new
  // bus, not even an empty list.
  EXPECT_FALSE(second->HasListenerList("Ping"));
  EXPECT_EQ(g_heard, (std::vector<std::string>{"first"}));

  Owner late{"late"};
  EventManager::StartListening("Ping", &late, &Owner::OnEvent);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"first", "late"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventManagerTest, ListenersWhoseOwnersLiveOnKeepHearingAcrossSceneChanges) {
  engine.RegisterScene("First", [](Engine& e) {
    e.CreateRoot("Events").AddComponent<EventManager>();
    e.CreateRoot("Listener").AddComponent<EnabledListener>("scene");
  });
  engine.RegisterScene("Second",
                       [](Engine& e) { e.CreateRoot("Events").AddComponent<EventManager>(); });
  engine.LoadScene("First");
  // A listener for the whole run, and a component kept across scenes.
  Owner run{"run"};
  // Nothing subscribes this owner again after a scene change, so hearing it later depends on the
  // subscription itself being carried over to the next bus.
  EventManager::StartListening("Ping", &run, &Owner::OnEvent);
  Node& kept = engine.CreateRoot("Kept");
  kept.KeepAcrossScenes();
  kept.AddComponent<EnabledListener>("kept");
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"scene", "run", "kept"}));

  // Goes through three changes, so subscriptions have to be carried over repeatedly, and returning
  // to First must neither double them nor bring back its old listener.
  for (const char* scene : {"Second", "First", "Second"}) {
    g_heard.clear();
    engine.LoadScene(scene);
    EventManager::TriggerEvent("Ping");
    // Carried listeners keep their order and come before those of the new scene: First gives run,
    // kept, scene, although scene was heard first at the start.
    std::vector<std::string> expected = {"run", "kept"};
    if (std::string(scene) == "First") expected.push_back("scene");
    EXPECT_EQ(g_heard, expected) << scene;
  }
  // Unsubscribing between scenes, while no bus is located, still takes effect.
  engine.LoadScene("First");
  EventManager::StopListening("Ping", &run, &Owner::OnEvent);
  // Destroying the node disables its component, which unsubscribes while no bus is located, just
  // as the call above does for the plain owner.
  kept.Destroy();
  g_heard.clear();
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"scene"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventManagerTest, ComponentListenersFollowEnableAndAreNeverCalledOnceDestroyed) {
  AddBus();
  Node& node = engine.CreateRoot("Listener");
  auto& listener = node.AddComponent<EnabledListener>("on");
  EventManager::TriggerEvent("Ping");
  listener.SetEnabled(false);
  EventManager::TriggerEvent("Ping");
  listener.SetEnabled(true);
  EventManager::TriggerEvent("Ping");
  // Three raises but two entries, as the one made while the component was disabled is not heard.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"on", "on"}));

  // A listener that skipped its unsubscribe, destroyed by an earlier listener of the same raise.
  g_heard.clear();
  Node& forgetful = engine.CreateRoot("Forgetful");
  // Disabling this component only takes back its "Ping" subscription. The two made for "Gone"
  // below stay behind, which is the situation under test.
  auto& stale = forgetful.AddComponent<EnabledListener>("stale");
  // Subscribed first, so the target is destroyed before the raise reaches its listeners. The Ref
  // turns false once the node is gone, so the second raise does not destroy it again.
  EventManager::StartListening(
      "Gone", config::EventCallback(&node, "destroy", [target = Ref<Node>(&forgetful)] {
        if (target) target->Destroy();
      }));
  EventManager::StartListening("Gone", &stale, &EnabledListener::Heard);
  // This lambda never touches the component, yet it must fall silent with it: the owner decides
  // whether a callback may still run, not what its code uses.
  EventManager::StartListening("Gone",
                               config::EventCallback(static_cast<Component*>(&stale), "lambda",
                                                     [] { g_heard.push_back("lambda"); }));
  EventManager::TriggerEvent("Gone");
  run.Frame();  // the destroyed memory is released here
  // The first raise meets a component that is destroyed but still in memory, the second one whose
  // memory has been released. Both must skip it without calling into it.
  EventManager::TriggerEvent("Gone");
  EXPECT_TRUE(g_heard.empty());
}

TEST_F(EventManagerTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  AddBus();
  Owner b{"b"};
  // The throwing listener is subscribed first, so hearing b shows that the raise went on after the
  // failure.
  EventManager::StartListening(
      "Ping", config::EventCallback(&b, "throws", [] { throw std::runtime_error("boom"); }));
  EventManager::StartListening("Ping", &b, &Owner::OnEvent);
  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b"}));
  // The entry names the event as well as the exception's message, so a failure can be traced to
  // its raise.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Listener of 'Ping' failed: boom"));
}

}  // namespace
