// The main-thread dispatcher: one persistent instance, a FIFO queue fed from worker threads and
// drained each frame, and a failing action that leaves the rest for the next frame.
#include "config/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"

using namespace engine;
using VelUtilities::VelDispatcher;

namespace {

// Gives each test its own engine, with an extra scene to change to and a log to inspect. The
// runner is bound to the engine, so the engine has to be declared before it.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStandardError(false);
    engine.RegisterScene("Other", [](Engine& e) { e.CreateRoot("Scenery"); });
  }
  Engine engine;
  HeadlessRunner run{engine};
  LogCapture log;
};

// Never finishes by itself, and counts before it waits, so the first step already gives 1. The
// counter is held by reference and must outlive the sequence.
Sequence CountFrames(int& frames) {
  for (;;) {
    ++frames;
    co_await NextFrame{};
  }
}

TEST_F(DispatcherTest, OneDispatcherOnAPersistentNodeForTheWholeRun) {
  // Asking for availability does not create a dispatcher, whereas Instance does, as the last line
  // of this test shows.
  EXPECT_FALSE(VelDispatcher::IsAvailable());
  VelDispatcher::Initialise();
  VelDispatcher* first = VelDispatcher::Instance();
  ASSERT_NE(first, nullptr);
  VelDispatcher::Initialise();
  EXPECT_EQ(VelDispatcher::Instance(), first);
  EXPECT_EQ(first->GetNode().Name(), "Dispatcher");
  EXPECT_EQ(engine.FindAll<VelDispatcher>().size(), 1u);

  // A dispatcher put into a scene later is a duplicate and goes.
  auto& duplicate = engine.CreateRoot("Stray").AddComponent<VelDispatcher>();
  // The duplicate is marked destroyed as soon as it is added, without waiting for a frame.
  EXPECT_TRUE(duplicate.Destroyed());
  EXPECT_EQ(VelDispatcher::Instance(), first);

  engine.LoadScene("Other");
  EXPECT_EQ(VelDispatcher::Instance(), first);
  EXPECT_FALSE(first->Destroyed());
  first->GetNode().Destroy();
  EXPECT_FALSE(VelDispatcher::IsAvailable());
  EXPECT_NE(VelDispatcher::Instance(), nullptr);  // created again on first use
}

TEST_F(DispatcherTest, WorkerActionsRunInQueueOrderOnTheMainThreadInTheNextFrame) {
  // Fetched here first so that the dispatcher is created on the main thread and the workers only
  // find it.
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  const auto mainThread = std::this_thread::get_id();
  constexpr int kWorkers = 4, kEach = 250;
  // One list for each worker, sized before the threads start. The lists need no lock because the
  // actions that fill them all run on the main thread, which offMain verifies.
  std::vector<std::vector<int>> seen(kWorkers);
  std::atomic<bool> offMain{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i)
        VelDispatcher::Instance()->PerformActionOnMainThread([&, w, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen[w].push_back(i);
        });
    });
  // Joining before the frame means all 1000 actions are waiting, so a single frame has to drain
  // the lot.
  for (auto& worker : workers) worker.join();
  for (const auto& s : seen) EXPECT_TRUE(s.empty());  // nothing before the frame
  run.Frame();
  EXPECT_FALSE(offMain);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
    // Order is promised within one worker only; how the four interleave depends on the scheduler
    // and is not checked.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[i], i);
  }

  // Two from a worker; the first queues a third from the main thread: all three in one frame.
  std::vector<int> order;
  std::thread producer([&] {
    dispatcher->PerformActionOnMainThread([&] {
      order.push_back(1);
      dispatcher->PerformActionOnMainThread([&] { order.push_back(3); });
    });
    dispatcher->PerformActionOnMainThread([&] { order.push_back(2); });
    // An empty action must neither stop the drain nor stay in the queue.
    dispatcher->PerformActionOnMainThread(nullptr);
  });
  producer.join();
  run.Frame();
  // The first action queues the third behind the second, which is already waiting, and the drain
  // goes on until the queue is empty.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dispatcher->PendingActions(), 0u);
}

TEST_F(DispatcherTest, ProducersRacingTheDrainLoseNothing) {
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  constexpr int kWorkers = 4, kEach = 2000;
  std::atomic<int> ran{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) dispatcher->PerformActionOnMainThread([&] { ++ran; });
    });
  // Waiting for the workers happens on a thread of its own, so the main thread can keep draining
  // while they are still adding.
  std::thread joiner([&] {
    for (auto& worker : workers) worker.join();
    done = true;
  });
  while (!done) run.Frame();
  joiner.join();
  // An action may arrive after the last drain in the loop and before done is seen, so one more
  // frame collects the remainder of the 8000.
  run.Frame();
  EXPECT_EQ(ran.load(), kWorkers * kEach);
}

TEST_F(DispatcherTest, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  std::vector<int> order;
  dispatcher->PerformActionOnMainThread([&] { order.push_back(1); });
  dispatcher->PerformActionOnMainThread([] { throw std::runtime_error("no ad loaded"); });
  dispatcher->PerformActionOnMainThread([&] { order.push_back(2); });
  // Throws something not derived from std::exception, which has to be caught as well and is logged
  // without a message of its own.
  dispatcher->PerformActionOnMainThread([] { throw 42; });
  dispatcher->PerformActionOnMainThread([&] { order.push_back(3); });
  run.Frame();
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Dispatcher action failed: no ad loaded"));
  // The first frame ran one action and used up the failing one, leaving 2, the second failure and
  // 3. The failed action is not tried again.
  EXPECT_EQ(dispatcher->PendingActions(), 3u);
  run.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Dispatcher action failed: unknown exception"));
  run.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dispatcher->PendingActions(), 0u);
}

TEST_F(DispatcherTest, QueuedSequencesStartOnTheDispatcherAndSurviveSceneChanges) {
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  int frames = 0;
  std::thread producer([&] {
    dispatcher->PerformCoroutineOnMainThread(CountFrames(frames));
    // An empty sequence is accepted quietly; the check for an empty log at the end covers it.
    dispatcher->PerformCoroutineOnMainThread(Sequence{});
  });
  producer.join();
  EXPECT_EQ(frames, 0);
  run.Frame();
  EXPECT_EQ(frames, 1);  // started during the drain, up to its first wait
  engine.LoadScene("Other");
  run.Frames(3);
  // One count from the drain and three from these frames; changing the scene neither stops the
  // sequence nor advances it.
  EXPECT_EQ(frames, 4);
  EXPECT_TRUE(log.Lines().empty());
}

// Uses no fixture, because the fixture would bring an engine with it.
TEST(DispatcherWithoutEngine, InitialiseLogsAndCreatesNothing) {
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  Log::SetEchoToStandardError(false);
  LogCapture log;
  VelDispatcher::Initialise();
  EXPECT_FALSE(VelDispatcher::IsAvailable());
  EXPECT_EQ(VelDispatcher::Instance(), nullptr);
  // One error comes from Initialise and one from Instance, which tries to create the dispatcher
  // too. IsAvailable stays silent.
  EXPECT_EQ(log.Count(LogLevel::Error, "Dispatcher needs a running engine"), 2u);
}

}  // namespace
