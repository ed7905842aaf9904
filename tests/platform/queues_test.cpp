/*
 * Checks the main queue and the operation queue. On the main queue, drain runs queued tasks on the
 * calling thread, and performAndWait blocks a worker until such a drain has run its task. The
 * operation queue runs added work away from the calling thread, in the order it was added.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/main_queue.h"
#include "platform/operation_queue.h"

TEST(MainQueue, DrainRunsPostedTasksInOrderAndDefersTasksPostedWhileDraining) {
  auto& queue = platform::MainQueue::instance();
  // Empties tasks left over from other tests so the counts below start from zero.
  queue.drain();
  std::vector<int> order;
  queue.post([&] { order.push_back(1); });
  queue.post([&] {
    order.push_back(2);
    queue.post([&] { order.push_back(4); });
  });
  queue.post([&] { order.push_back(3); });
  // drain counts only the three tasks queued when it began; the one posted by task 2 waits for the
  // next drain.
  EXPECT_EQ(queue.drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(order.back(), 4);
}

TEST(MainQueue, PerformAndWaitFromAWorkerRunsOnTheMainThread) {
  auto& queue = platform::MainQueue::instance();
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    queue.performAndWait([&] { ranOnMain = queue.isMainThread(); });
    returned = true;
  });
  // This thread acts as the main thread: if it stopped draining, performAndWait would never
  // return.
  while (!returned) {
    queue.drain();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_TRUE(ranOnMain);
}

TEST(OperationQueue, RunsOperationsInOrderOffTheCallingThread) {
  platform::OperationQueue queue;
  std::vector<int> order;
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
