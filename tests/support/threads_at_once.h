#pragma once
// Runs the same work on several threads released together, so that their calls overlap as much as the machine lets
// them: what a race checker needs to see two threads in a library at once.
#include <latch>
#include <thread>
#include <vector>

namespace testing_support {

// Calls work(t) on thread t for each t in [0, threads), all starting together; returns each thread's result.
template <class Work>
auto resultsOnThreadsAtOnce(int threads, Work work) {
  std::vector<decltype(work(0))> results(threads);
  std::latch start(threads);
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([&, t] {
      start.arrive_and_wait();
      results[t] = work(t);
    });
  for (std::thread& thread : running) thread.join();
  return results;
}

}  // namespace testing_support
