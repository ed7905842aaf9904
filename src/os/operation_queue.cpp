/*
 * Runs operations one at a time on a worker thread started at construction. pending_ and busy_,
 * guarded by one mutex and condition variable, tell waiters when the queue is empty and idle, and
 * tell BackgroundWork when work starts and stops.
 */
#include "os/operation_queue.h"

#include "os/background_work.h"

namespace os {

OperationQueue::OperationQueue() : worker_([this] { run(); }) {}

OperationQueue::~OperationQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // notify_all, since the worker and every waiter share this one condition variable.
  changed_.notify_all();
  worker_.join();
}

void OperationQueue::addOperation(std::function<void()> operation) {
  {
    std::lock_guard lock(mutex_);
    // Counted before this returns: a frame that follows must wait for it.
    if (!busy_ && pending_.empty()) BackgroundWork::busy();
    pending_.push_back(std::move(operation));
  }
  changed_.notify_all();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

bool OperationQueue::waitUntilAllOperationsAreFinished(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return pending_.empty() && !busy_; });
}

void OperationQueue::run() {
  BackgroundWork::markCurrentThreadAsWorker();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    // Reached only once stopping_ is set, so operations added before destruction all still run.
    if (pending_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> operation = std::move(pending_.front());
    pending_.pop_front();
    busy_ = true;
    lock.unlock();
    operation();
    lock.lock();
    busy_ = false;
    // Pairs with the busy() call in addOperation: idle is reported only once the queue has fully
    // drained.
    if (pending_.empty()) BackgroundWork::idle();
    changed_.notify_all();
  }
}

}  // namespace os
