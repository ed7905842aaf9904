/*
 * Tests the main-thread queue, the operation queue and the settling check for background work.
 * MainQueue is one shared instance, so each test empties it first. drain returns how many tasks it
 * ran, and the tests use that count to show that tasks posted during a drain, and unhurried tasks,
 * wait for later drains. BackgroundWork::waitUntilSettled treats an operation blocked in
 * performAndWait as settled until the main thread serves it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "os/background_work.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"

TEST(MainQueue, DrainRunsPostedTasksInOrderAndDefersTasksPostedWhileDraining) {
  auto& queue = os::MainQueue::instance();
  // Tasks left by earlier tests are run and discarded here, so the counts below cover only these
  // posts.
  queue.drain();
  std::vector<int> order;
  queue.post([&] { order.push_back(1); });
  queue.post([&] {
    order.push_back(2);
    // Posted while the queue drains, so it is held for the next drain: the first drain reports 3
    // and the second reports 1.
    queue.post([&] { order.push_back(4); });
  });
  queue.post([&] { order.push_back(3); });
  EXPECT_EQ(queue.drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(order.back(), 4);
}

TEST(MainQueue, UnhurriedTasksRunOneADrainAfterThePostedOnes) {
  auto& queue = os::MainQueue::instance();
  // Draining repeats until a pass runs nothing, because one pass can leave deferred tasks behind.
  while (queue.drain() > 0) {
  }
  std::vector<int> order;
  queue.postUnhurried([&] { order.push_back(10); });
  queue.postUnhurried([&] { order.push_back(11); });
  queue.post([&] { order.push_back(1); });
  // One drain runs every posted task, then at most one unhurried task: 1 then 10, two in all, with
  // 11 still waiting.
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 10}));
  queue.post([&] { order.push_back(2); });
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 10, 2, 11}));
  EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainQueue, PerformAndWaitFromAWorkerRunsOnTheMainThread) {
  auto& queue = os::MainQueue::instance();
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    queue.performAndWait([&] { ranOnMain = queue.isMainThread(); });
    returned = true;
  });
  // The worker blocks until its task runs, and it runs only when this thread drains, so the loop
  // drains until the worker returns.
  while (!returned) {
    queue.drain();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_TRUE(ranOnMain);
}

TEST(OperationQueue, RunsOperationsInOrderOffTheCallingThread) {
  os::OperationQueue queue;
  std::vector<int> order;
  // offMain starts true and turns false if any operation runs on the calling thread.
  std::atomic<bool> offMain{true};
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < 50; ++i)
    queue.addOperation([&, i] {
      order.push_back(i);
      if (std::this_thread::get_id() == caller) offMain = false;
    });
  queue.waitUntilAllOperationsAreFinished();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(offMain);
}

// A replay waits before each frame for the background work to settle: every queue idle, or its operation waiting
// for the main thread, which only the coming frame serves.
TEST(BackgroundWork, SettlesWhenOperationsHaveFinished) {
  os::OperationQueue queue;
  std::atomic<int> done{0};
  for (int i = 0; i < 3; ++i)
    queue.addOperation([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++done;
    });
  os::BackgroundWork::waitUntilSettled();
  EXPECT_EQ(done, 3);
}

TEST(BackgroundWork, AnOperationWaitingForTheMainThreadHasSettledUntilServedThenCountsAgain) {
  auto& main = os::MainQueue::instance();
  // The test thread becomes the main thread, so performAndWait inside the operation waits for this
  // thread's drain.
  main.adoptCurrentThreadAsMain();
  main.drain();
  os::OperationQueue queue, other;
  std::atomic<bool> served{false}, afterWait{false}, queuedBehind{false}, otherDone{false};
  queue.addOperation([&] {
    main.performAndWait([&] { served = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    afterWait = true;
  });
  // Queued behind the waiting operation: it cannot run before the main thread serves the wait.
  queue.addOperation([&] { queuedBehind = true; });
  // Another queue's work does not settle by the first one waiting.
  other.addOperation([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // An operation added from inside a running one still counts as unsettled work, so otherDone
    // must be true once settling returns.
    other.addOperation([&] { otherDone = true; });
  });
  os::BackgroundWork::waitUntilSettled();  // would never return if the wait kept counting
  EXPECT_TRUE(otherDone);
  // Nothing has drained the main queue yet, so the waiting operation and the one behind it have
  // not gone further.
  EXPECT_FALSE(served);
  EXPECT_FALSE(queuedBehind);
  // This drain runs the single task posted by performAndWait and releases the waiting operation.
  EXPECT_EQ(main.drain(), 1u);
  EXPECT_TRUE(served);
  // Released, the operation counts as work again, so this wait lasts through its sleep and the
  // operation queued behind it.
  os::BackgroundWork::waitUntilSettled();
  EXPECT_TRUE(afterWait);
  EXPECT_TRUE(queuedBehind);
}
