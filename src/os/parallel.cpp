#include "os/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

void forEachInParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  const auto takeWork = [&] {
    for (size_t i; (i = next++) < count;) work(i);
  };
  const size_t helpers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())) - (count > 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) threads.emplace_back(takeWork);
  takeWork();
  for (auto& thread : threads) thread.join();
}

}  // namespace platform
