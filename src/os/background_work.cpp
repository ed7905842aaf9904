/*
 * Keeps one process-wide count of unsettled work under a mutex. busy raises the count, idle lowers
 * it, and every waiter wakes when it reaches zero. Worker threads flag themselves per thread, so
 * their waits for the main thread lower the count and the main thread's resume raises it again.
 */
#include "os/background_work.h"

#include <condition_variable>
#include <mutex>

namespace os {
namespace {

struct Counter {
  std::mutex mutex;
  std::condition_variable settled;
  int unsettled = 0;

  void add(int change) {
    std::lock_guard lock(mutex);
    unsettled += change;
    // Waiters are notified while the lock is held, so none can miss the count reaching 0.
    if (unsettled == 0) settled.notify_all();
  }
};

// Lives as long as the process: queues with static lifetime report to it until exit.
Counter& counter() {
  static Counter* const unique = new Counter();
  return *unique;
}

thread_local bool isWorker = false;

}  // namespace

void BackgroundWork::busy() { counter().add(1); }
void BackgroundWork::idle() { counter().add(-1); }

void BackgroundWork::markCurrentThreadAsWorker() { isWorker = true; }

bool BackgroundWork::waitingForMainThread() {
  // The return value tells resumedByMainThread whether to raise the count again.
  if (isWorker) idle();
  return isWorker;
}

void BackgroundWork::resumedByMainThread(bool waited) {
  if (waited) busy();
}

void BackgroundWork::waitUntilSettled() {
  Counter& c = counter();
  std::unique_lock lock(c.mutex);
  // The predicate guards against spurious wakeups and returns at once when the count is already 0.
  c.settled.wait(lock, [&] { return c.unsettled == 0; });
}

}  // namespace os
