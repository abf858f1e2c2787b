// Resumable sequences and delayed calls on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Starts coroutines and delayed calls on a component, steps a headless runner frame by frame, and
// checks when each resumes and what stops it. Several tests record steps as "what@frame" in a
// shared trace; the others count steps in local variables. The coroutine lambdas capture nothing
// and take what they need as parameters, because parameters are kept in the coroutine's frame
// while a temporary closure is gone after the statement that starts it.
class Host : public Component {};

class SequenceTest : public ::testing::Test {
 public:
  // The order matters: members are built from top to bottom, and the runner, node and host each
  // need the one they are made from. The engine is destroyed last.
  Engine engine;
  HeadlessRunner run{engine};
  Node& node = engine.CreateRoot("host");
  Host& host = node.AddComponent<Host>();
  std::vector<std::string> trace;

  void Note(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(engine.GetClock().frame));
  }
};

TEST_F(SequenceTest, WaitsResumeAtTheRightFrames) {
  // 60 frames a second: 0.5 s after frame 0 is frame 30.
  host.StartSequence([](SequenceTest* t) -> Sequence {
    t->Note("begin");
    co_await NextFrame{};
    t->Note("next");
    co_await WaitSeconds{0.5};
    t->Note("half");
    // A wait of zero seconds still gives up the current frame: it starts in frame 31 and resumes
    // in 32.
    co_await WaitSeconds{0};
    t->Note("zero");
    co_await EndOfFrame{};
    t->Note("end");
  }(this));
  run.Frames(40);
  // The first step runs inside StartSequence, hence frame 0. The half second is counted from frame
  // 1, where that wait begins: 1 + 30 = 31. The end-of-frame wait finishes within frame 32.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin@0", "next@1", "half@31", "zero@32", "end@32"}));
}

TEST_F(SequenceTest, EndOfFrameWaitsRunAfterEveryUpdate) {
  class Counter : public Component {
   protected:
    void OnFrame(float) override { ++updates; }

   public:
    int updates = 0;
  };
  auto& counter = engine.CreateRoot("late").AddComponent<Counter>();
  // Starts at -1 so that a sequence that never got to its last line differs from one that saw no
  // updates.
  int seen = -1;
  host.StartSequence([](Counter& c, int& out) -> Sequence {
    co_await NextFrame{};  // frame 1, before its end
    co_await EndOfFrame{};
    out = c.updates;
  }(counter, seen));
  run.Frames(1);
  EXPECT_EQ(seen, 1);  // the counter updated in frame 1 before the end-of-frame wait resumed
}

TEST_F(SequenceTest, ConditionAndAnotherSequenceCanBeAwaited) {
  bool flag = false;
  auto inner = [](SequenceTest* t) -> Sequence {
    t->Note("inner-start");
    co_await WaitSeconds{0.1};
    t->Note("inner-end");
  };
  host.StartSequence([](SequenceTest* t, bool& f, auto make) -> Sequence {
    co_await WaitUntil{[&f] { return f; }};
    t->Note("flag");
    co_await make(t);  // nested: runs at once, and this one carries on as soon as it ends
    t->Note("after-inner");
    SequenceHandle other = t->host.StartSequence(make(t));
    // Waiting on a handle resumes one frame later than direct nesting: the other sequence ends in
    // frame 16, this one goes on in 17.
    co_await other;
    t->Note("after-handle");
  }(this, flag, inner));
  run.Frames(3);
  // Set between frames 3 and 4, so the condition is first found true in frame 4.
  flag = true;
  run.Frames(20);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"flag@4", "inner-start@4", "inner-end@10", "after-inner@10",
                                      "inner-start@10", "inner-end@16", "after-handle@17"}));
}

TEST_F(SequenceTest, SequenceStopsWithItsObjectAndNeverResumesAgain) {
  int steps = 0;
  auto loop = [](int& s) -> Sequence {
    for (;;) {
      ++s;
      co_await NextFrame{};
    }
  };
  SequenceHandle h = host.StartSequence(loop(steps));
  run.Frames(5);
  // One step at the start and one in each of five frames.
  EXPECT_EQ(steps, 6);
  EXPECT_TRUE(h.Running());
  node.Destroy();
  run.Frames(5);
  EXPECT_EQ(steps, 6);
  // The handle can still be asked after its owner has been destroyed.
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, NestedSequenceIsStoppedWithItsParent) {
  int innerSteps = 0;
  auto inner = [](int& s) -> Sequence {
    for (;;) {
      ++s;
      co_await NextFrame{};
    }
  };
  SequenceHandle outer = host.StartSequence(
      [](int& s, auto make) -> Sequence { co_await make(s); }(innerSteps, inner));
  run.Frames(3);
  // Only the outer handle exists here; the endless inner loop has to end through it.
  host.StopSequence(outer);
  const int stoppedAt = innerSteps;
  run.Frames(3);
  EXPECT_EQ(innerSteps, stoppedAt);
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, TheOwnerIsAliveAtEveryResumptionAlsoAfterANestedSequence) {
  // A nested sequence that ends at once or after a wait, having destroyed the owner on its way:
  // the caller never carries on.
  for (const bool waits : {false, true}) {
    SCOPED_TRACE(waits);
    Node& owner = engine.CreateRoot("owner");
    Host& component = owner.AddComponent<Host>();
    int after = 0;
    auto destroy = [](Node& n, bool wait) -> Sequence {
      if (wait) co_await NextFrame{};
      n.Destroy();
    };
    // Without the wait, the owner is destroyed while StartSequence is still running; with it,
    // during the next frame.
    component.StartSequence([](Node& n, bool wait, int& a, auto child) -> Sequence {
      co_await child(n, wait);
      ++a;
    }(owner, waits, after, destroy));
    run.Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
  }
}

TEST_F(SequenceTest, AnExceptionEndsOnlyThatSequenceAndIsLogged) {
  // Must exist before the frames run, to catch the line logged when the exception is thrown in
  // frame 1.
  LogCapture log;
  SequenceHandle h = host.StartSequence([]() -> Sequence {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  run.Frames(2);
  EXPECT_TRUE(h.Done());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence stopped by an exception: boom"));
}

TEST_F(SequenceTest, DelayedCallsRunOnTimeAndCanBeCancelledByName) {
  int hide = 0, show = 0;
  host.CallLater("Hide", 1.0, [&] { ++hide; });
  host.CallLater("Show", 0.25, [&] { ++show; });
  EXPECT_TRUE(host.IsCallPending("Hide"));
  run.Advance(0.5);
  EXPECT_EQ(show, 1);
  host.CancelCall("Hide");
  EXPECT_FALSE(host.IsCallPending("Hide"));
  // Brings the clock to 1.5 s, past the 1.0 s when "Hide" was due, so a zero count means cancelled
  // and not merely early.
  run.Advance(1.0);
  EXPECT_EQ(hide, 0);
  // A destroyed owner's calls never run.
  host.CallLater("Show", 0.1, [&] { ++show; });
  node.Destroy();
  run.Advance(0.5);
  EXPECT_EQ(show, 1);
}

}  // namespace
