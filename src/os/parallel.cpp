#include "os/parallel.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "os/log.h"

namespace os {

void forEachInParallel(size_t count, const std::function<void(size_t)>& work) {
  // Each call's log lines are held and logged in index order at the end, so a run logs the same on every machine
  // whatever the threads' timing.
  std::vector<std::vector<std::string>> lines(count);
  std::atomic<size_t> next{0};
  const auto takeWork = [&] {
    for (size_t i; (i = next++) < count;) lines[i] = collectLogLines([&] { work(i); });
  };
  const size_t helpers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())) - (count > 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) threads.emplace_back(takeWork);
  takeWork();
  for (auto& thread : threads) thread.join();
  for (const auto& held : lines)
    for (const std::string& line : held) log(line);
}

}  // namespace os
