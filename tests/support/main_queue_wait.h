#pragma once
// Waiting in a test for work that a worker thread hands back to the main queue.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "os/main_queue.h"
#include "os/operation_queue.h"

namespace testing_support {

// Runs the main queue until the condition holds, for at most ten seconds; false when time ran out.
template <class Condition>
bool drainMainQueueUntil(Condition condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    os::MainQueue::instance().drain();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Runs the shared file work and the main-queue tasks until neither has anything left to do: a save and the reload
// its completion starts have both landed. A test that ends with file work under way would see it land in the next
// test of its process, replacing that test's fresh profile with the one saved before.
inline void settle() {
  auto& worker = os::OperationQueue::instance();
  auto& main = os::MainQueue::instance();
  for (int round = 0; round < 10000; ++round) {
    worker.waitUntilAllOperationsAreFinished();
    if (main.drain() != 0) continue;
    // The main queue was empty after the worker went idle; nothing can post any more.
    worker.waitUntilAllOperationsAreFinished();
    if (main.drain() == 0) return;
  }
  ADD_FAILURE() << "the queues never settled";
}

}  // namespace testing_support
