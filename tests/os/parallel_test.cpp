// Work spread over the cores runs every index once and logs as if it had run in order.
#include "os/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "os/log.h"
#include "support/log_capture.h"

TEST(ForEachInParallel, RunsEveryIndexOnceAndLogsInIndexOrder) {
  constexpr size_t kCount = 40;
  std::vector<std::atomic<int>> runs(kCount);
  std::atomic<size_t> finished{0};
  testing_support::LogCapture log;
  os::forEachInParallel(kCount, [&](size_t i) {
    // The first item waits for the others where there are threads to run them, so it logs last of all.
    if (i == 0 && std::thread::hardware_concurrency() > 1) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (finished < kCount - 1 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    }
    os::logf("item %zu", i);
    os::logf("item %zu again", i);
    ++runs[i];
    ++finished;
  });
  std::vector<std::string> expected;
  for (size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(runs[i], 1) << i;
    expected.push_back("item " + std::to_string(i));
    expected.push_back("item " + std::to_string(i) + " again");
  }
  EXPECT_EQ(log.lines(), expected);
}

TEST(CollectLogLines, HoldsThisThreadsLinesAndNestsWithoutLosingAny) {
  testing_support::LogCapture log;
  std::vector<std::string> inner;
  const std::vector<std::string> outer = os::collectLogLines([&] {
    os::log("outer 1");
    inner = os::collectLogLines([] { os::log("inner"); });
    std::thread([] { os::log("other thread"); }).join();
    os::log("outer 2");
  });
  EXPECT_EQ(inner, std::vector<std::string>{"inner"});
  EXPECT_EQ(outer, (std::vector<std::string>{"outer 1", "outer 2"}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"other thread"});
  os::log("after");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"other thread", "after"}));
}
