// Scene objects: lifecycle order, activation, destruction, guarded references, scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// The shared log of the Recorder components: their hooks append "tag.event" here, so one vector
// comparison checks the order of events across several nodes. It is global because a Recorder may
// be destroyed before the test reads what it said.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  int frames = 0;
  int fixedSteps = 0;

 protected:
  void OnWake() override { g_calls.push_back(tag_ + ".wake"); }
  void OnEnabled() override { g_calls.push_back(tag_ + ".enable"); }
  void OnStart() override { g_calls.push_back(tag_ + ".start"); }
  void OnFrame(float) override {
    // Counts all frames but logs only the first, so an expected list stays the same however many
    // frames a test runs.
    if (frames++ == 0) g_calls.push_back(tag_ + ".frame");
  }
  // Counted and not logged, because the number of fixed steps in a frame depends on the frame's
  // length.
  void OnFixedStep(float) override { ++fixedSteps; }
  void OnDisabled() override { g_calls.push_back(tag_ + ".disable"); }
  void OnDestroyed() override { g_calls.push_back(tag_ + ".destroy"); }
  void OnPaused(bool paused) override { g_calls.push_back(tag_ + (paused ? ".pause" : ".resume")); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Tests compare the whole log, so whatever an earlier test left in it must go first.
  void SetUp() override { g_calls.clear(); }
  Engine engine;
  // Declared after the engine it drives: members are built in this order and destroyed in reverse,
  // so the engine outlives the runner.
  HeadlessRunner run{engine};
};

TEST_F(LifecycleTest, CallsArriveInOrderFromWakeToDestroy) {
  Node& root = engine.CreateRoot("root");
  root.AddComponent<Recorder>("a");
  // Wake and enable arrive inside AddComponent, as the node is already active in the engine's
  // tree; start waits for the first frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.wake", "a.enable"}));
  run.Frame();
  engine.SetPaused(true);
  engine.SetPaused(false);
  root.SetActive(false);
  root.SetActive(true);
  // No frame follows, so disable and destroy must be sent by Destroy itself. Switching the node
  // off and on before this repeats only disable and enable, not wake.
  root.Destroy();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.wake", "a.enable", "a.start", "a.frame",
                                               "a.pause", "a.resume", "a.disable", "a.enable",
                                               "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, InactiveTemplateWakesOnlyWhenActivated) {
  auto made = std::make_unique<Node>("card");
  // Switched off before it gets its component, so neither AddComponent nor joining the active root
  // wakes anything.
  made->SetActive(false);
  auto& rec = made->AddComponent<Recorder>("card");
  Node& root = engine.CreateRoot("root");
  // Ownership of the node moves to the root, but the node stays at the same address, so rec
  // remains valid.
  Node& card = root.AddChild(std::move(made));
  EXPECT_TRUE(g_calls.empty());
  run.Frames(2);
  EXPECT_EQ(rec.frames, 0);
  card.SetActive(true);
  run.Frame();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"card.wake", "card.enable", "card.start", "card.frame"}));
  // A child under an inactive parent stays quiet, whatever its own flag says.
  root.SetActive(false);
  // Drops what was logged so far, so that the check below sees only what the card's own switch
  // causes.
  g_calls.clear();
  card.SetActive(false);
  card.SetActive(true);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, FixedStepsRunFiftyTimesPerSecondWhateverTheFrameRate) {
  auto& rec = engine.CreateRoot("root").AddComponent<Recorder>("a");
  // Two seconds at 50 steps per second make 100 steps over 60 frames, so a frame has to run one
  // step or two, about 1.67 on average.
  HeadlessRunner slow(engine, 1.0 / 30.0);
  slow.Advance(2.0);
  EXPECT_EQ(rec.fixedSteps, 100);
  // A second runner on the same engine, and the count is not reset: one more second adds 50 steps
  // to the 100. Here most frames run no step, as there are 144 frames for 50 steps.
  HeadlessRunner fast(engine, 1.0 / 144.0);
  fast.Advance(1.0);
  EXPECT_EQ(rec.fixedSteps, 150);
}

TEST_F(LifecycleTest, ReferencesReadEmptyOnceTheirObjectIsDestroyed) {
  Node& root = engine.CreateRoot("root");
  Node& child = root.CreateChild("child");
  auto& rec = child.AddComponent<Recorder>("c");
  Ref<Node> nodeRef(&child);
  Ref<Recorder> compRef(&rec);
  Ref<Recorder> unset;
  EXPECT_FALSE(unset);
  EXPECT_EQ(nodeRef.Get(), &child);
  // Destroying the root takes the child and its component along, and both references must read
  // empty at once, before any memory is released.
  root.Destroy();
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(compRef);
  run.Frame();  // memory released at the end of the frame; references stay empty
  EXPECT_FALSE(compRef);
  EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(LifecycleTest, ScenesReplaceTheirObjectsButKeptOnesSurvive) {
  int menuBuilds = 0;
  engine.RegisterScene("MainMenu", [&](Engine& e) {
    ++menuBuilds;
    e.CreateRoot("menu").AddComponent<Recorder>("menu");
  });
  engine.RegisterScene("GamePlay", [](Engine& e) { e.CreateRoot("table"); });
  engine.LoadScene("MainMenu");
  Node& kept = engine.CreateRoot("wallet");
  // The wallet is created while MainMenu is loaded and would go with that scene's objects without
  // this mark.
  kept.KeepAcrossScenes();
  Ref<Recorder> menu(engine.FindFirst<Recorder>());
  ASSERT_TRUE(menu);
  run.Frame();
  engine.LoadScene("GamePlay");  // outside a frame: at once
  EXPECT_FALSE(menu);
  EXPECT_EQ(engine.SceneName(), "GamePlay");
  std::vector<std::string> names;
  for (Node* n : engine.Roots()) names.push_back(n->Name());
  // The kept root comes first because it was there before the new scene built its table.
  EXPECT_EQ(names, (std::vector<std::string>{"wallet", "table"}));

  LogCapture log;
  // An unknown name is logged as an error and leaves the current scene in place.
  engine.LoadScene("Nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' is not registered"));
  EXPECT_EQ(engine.SceneName(), "GamePlay");
}

TEST_F(LifecycleTest, SceneLoadAskedDuringAFrameHappensAtItsEnd) {
  engine.RegisterScene("A", [](Engine& e) { e.CreateRoot("a"); });
  engine.RegisterScene("B", [](Engine& e) { e.CreateRoot("b"); });
  engine.LoadScene("A");
  class Loader : public Component {
   protected:
    void OnFrame(float) override {
      Engine::Current().LoadScene("B");
      loadedDuringFrame = Engine::Current().SceneName();
    }

   public:
    std::string loadedDuringFrame;
  };
  auto& loader = engine.CreateRoot("loader").AddComponent<Loader>();
  // The loader goes with its scene during the frame, so afterwards only this guarded reference may
  // be read, not the plain one.
  Ref<Loader> ref(&loader);
  run.Frame();
  EXPECT_FALSE(ref);  // its scene went
  EXPECT_EQ(engine.SceneName(), "B");
}

TEST_F(LifecycleTest, AChildKeptAcrossScenesWhileWakingDoesNotCostItsSiblingsTheirWake) {
  class Keeper : public Component {
   protected:
    // Keeping a child makes it a root of its own, so it leaves its parent's children while the
    // engine is still waking them. The walk must not skip the sibling that follows.
    void OnWake() override { GetNode().KeepAcrossScenes(); }
  };
  auto tree = std::make_unique<Node>("tree");
  // The tree is built outside the engine so that both children wake in the same pass, when AddRoot
  // takes it in.
  tree->CreateChild("kept").AddComponent<Keeper>();
  tree->CreateChild("next").AddComponent<Recorder>("next");
  engine.AddRoot(std::move(tree));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"next.wake", "next.enable"}));
  std::vector<std::string> roots;
  for (Node* n : engine.Roots()) roots.push_back(n->Name());
  EXPECT_EQ(roots, (std::vector<std::string>{"tree", "kept"}));
}

TEST_F(LifecycleTest, FindFirstSkipsInactiveAndDestroyedObjects) {
  Node& a = engine.CreateRoot("a");
  a.AddComponent<Recorder>("a");
  Node& b = engine.CreateRoot("b");
  auto& rb = b.AddComponent<Recorder>("b");
  a.SetActive(false);
  // The inactive root comes first in order, so the search has to pass over it to reach the second.
  EXPECT_EQ(engine.FindFirst<Recorder>(), &rb);
  b.Destroy();
  // No frame has run since Destroy, so the object is skipped for being destroyed, not for being
  // freed.
  EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(engine.Roots().front()->Find("x/y"), nullptr);
}

// Updates go to started components on active nodes only, however they got where they are: moved
// under a switched-off parent, disabled, destroyed in a frame, or freed while still listed.
TEST_F(LifecycleTest, UpdatesReachOnlyStartedComponentsOnActiveNodes) {
  Node& on = engine.CreateRoot("on");
  Node& off = engine.CreateRoot("off");
  off.SetActive(false);
  auto& moved = on.CreateChild("moved").AddComponent<Recorder>("moved");
  auto& disabled = on.AddComponent<Recorder>("disabled");
  auto& kept = on.AddComponent<Recorder>("kept");
  Node& doomed = on.CreateChild("doomed");
  doomed.AddComponent<Recorder>("doomed");
  // Starts all four components and gives them one frame, so the counts below begin at 1.
  run.Frame();
  ASSERT_EQ(kept.frames, 1);

  moved.GetNode().SetParent(&off);
  disabled.SetEnabled(false);
  doomed.Destroy();
  run.Frames(3);  // the destroyed node is freed at the end of the first of them
  EXPECT_EQ(moved.frames, 1);
  EXPECT_EQ(disabled.frames, 1);
  // One frame before the changes and three after them make 4; the moved and the disabled
  // components stay at 1.
  EXPECT_EQ(kept.frames, 4);
  EXPECT_GT(kept.fixedSteps, 0);

  off.SetActive(true);
  disabled.SetEnabled(true);
  run.Frame();
  // Frames missed while switched off are not made up for: the count goes from 1 to 2.
  EXPECT_EQ(moved.frames, 2);
  EXPECT_EQ(disabled.frames, 2);
}

// Whether a node is active with its parents follows every switch and every move above it.
TEST_F(LifecycleTest, ActiveWithParentsFollowsSwitchesAndMoves) {
  Node& on = engine.CreateRoot("on");
  Node& off = engine.CreateRoot("off");
  off.SetActive(false);
  Node& leaf = on.CreateChild("a").CreateChild("b").CreateChild("leaf");
  Node& mid = *on.Find("a");
  EXPECT_TRUE(leaf.ActiveWithParents());
  mid.SetActive(false);
  EXPECT_FALSE(leaf.ActiveWithParents());
  // Both switches are off now, so turning the upper one on again must not make the leaf active.
  leaf.SetActive(false);
  mid.SetActive(true);
  EXPECT_FALSE(leaf.ActiveWithParents()) << "its own switch is still off";
  leaf.SetActive(true);
  EXPECT_TRUE(leaf.ActiveWithParents());

  Node& b = *on.Find("a/b");
  // The leaf moves along with its parent, so it turns inactive although no switch in its own
  // branch changed.
  b.SetParent(&off);
  EXPECT_FALSE(leaf.ActiveWithParents());
  b.SetParent(nullptr);  // a root of its own
  EXPECT_TRUE(leaf.ActiveWithParents());
  auto built = std::make_unique<Node>("built");
  Node& inBuilt = built->CreateChild("child");
  // The answer also holds for a tree that has not joined the engine yet.
  built->SetActive(false);
  EXPECT_FALSE(inBuilt.ActiveWithParents());
  built->SetActive(true);
  // The branch is switched on itself but joins an inactive parent, so its child must read inactive
  // from then on.
  off.AddChild(std::move(built));
  EXPECT_FALSE(inBuilt.ActiveWithParents());
  off.SetActive(true);
  EXPECT_TRUE(inBuilt.ActiveWithParents());
}

// Counts destructor runs, which shows when memory is really released, as opposed to when an object
// is marked destroyed.
int g_freed = 0;
struct Counted : Component {
  ~Counted() override { ++g_freed; }
};

// What is destroyed is freed at the end of the frame however deep it lies and wherever its
// branch moved meanwhile, also when it was destroyed before it joined the tree.
TEST_F(LifecycleTest, DestroyedObjectsAreFreedAtTheEndOfTheFrame) {
  g_freed = 0;
  Node& root = engine.CreateRoot("root");
  Node& deep = root.CreateChild("a").CreateChild("b").CreateChild("c");
  deep.AddComponent<Counted>();
  auto& lone = root.CreateChild("d").AddComponent<Counted>();
  Node& branch = root.CreateChild("e");
  Node& leaf = branch.CreateChild("f");
  leaf.AddComponent<Counted>();
  Node& other = engine.CreateRoot("other");
  run.Frame();

  // Four objects to free: a deep node, a component whose node stays, a leaf whose branch then
  // moves to another root, and a node destroyed before it has a parent.
  deep.Destroy();
  lone.GetNode().DestroyComponent(lone);
  leaf.Destroy();
  branch.SetParent(&other);
  auto early = std::make_unique<Node>("early");
  early->AddComponent<Counted>();
  early->Destroy();
  other.AddChild(std::move(early));
  // Destroying only marks the objects; their memory stays until the frame ends.
  EXPECT_EQ(g_freed, 0);
  run.Frame();
  EXPECT_EQ(g_freed, 4);
  EXPECT_TRUE(root.Find("a/b")->Children().empty());
  EXPECT_TRUE(root.Find("d")->Components().empty());
  EXPECT_TRUE(branch.Children().empty());
  // The other root received the moved branch and the early node; only the branch is left.
  EXPECT_EQ(other.Children().size(), 1u);
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// Not a Component, but polymorphic through its virtual destructor, so a lookup can reach it from a
// component that also derives from it.
struct Tagged {
  virtual ~Tagged() = default;
};
struct TaggedOther : Other, Tagged {};

// Lookups by type find a component by any of its types, the same way on every asking (they
// remember what each concrete type is), and pass over destroyed components.
TEST_F(LifecycleTest, ComponentLookupsFindAComponentByAnyOfItsTypes) {
  Node& root = engine.CreateRoot("root");
  Node& a = root.CreateChild("a");
  // Added before the other Derived, so a lookup that did not pass over destroyed components would
  // return this one.
  auto& doomed = a.AddComponent<Derived>();
  auto& other = a.AddComponent<TaggedOther>();
  auto& derived = a.AddComponent<Derived>();
  Node& b = root.CreateChild("b");
  auto& base = b.AddComponent<Base>();
  a.DestroyComponent(doomed);
  // The second round asks for types already looked up, so remembered answers must match the first
  // ones.
  for (int asking = 0; asking < 2; ++asking) {
    SCOPED_TRACE(asking);
    EXPECT_EQ(a.GetComponent<Base>(), &derived);
    EXPECT_EQ(a.GetComponent<Derived>(), &derived);
    EXPECT_EQ(a.GetComponent<Other>(), &other);
    // The cast is needed because the Tagged part is a second base and may lie at another address
    // than the component itself.
    EXPECT_EQ(a.GetComponent<Tagged>(), static_cast<Tagged*>(&other));
    EXPECT_EQ(b.GetComponent<Base>(), &base);
    EXPECT_EQ(b.GetComponent<Derived>(), nullptr);
    EXPECT_EQ(b.GetComponent<Tagged>(), nullptr);
    // The live Derived and the plain Base count; the destroyed Derived does not, and TaggedOther
    // is no Base.
    EXPECT_EQ(engine.FindAll<Base>().size(), 2u);
    EXPECT_EQ(engine.FindFirst<Other>(), &other);
  }
}

}  // namespace
