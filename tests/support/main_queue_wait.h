#pragma once
// Waiting in a test for work that a worker thread hands back to the main queue.
#include <chrono>
#include <thread>

#include "os/main_queue.h"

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

}  // namespace testing_support
