/*
 * Holds tasks for the main thread: any thread appends under the mutex, and drain, on the main
 * thread, runs the posted batch and then at most one unhurried task.
 */
#include "os/main_queue.h"

#include <future>

#include "os/background_work.h"

namespace os {

MainQueue::MainQueue() : mainThread_(std::this_thread::get_id()) {}

void MainQueue::adoptCurrentThreadAsMain() {
  std::lock_guard lock(mutex_);
  mainThread_ = std::this_thread::get_id();
}

bool MainQueue::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

void MainQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainQueue::postUnhurried(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  unhurried_.push_back(std::move(task));
}

void MainQueue::performAndWait(std::function<void()> task) {
  if (isMainThread()) {
    task();
    return;
  }
  std::promise<void> done;
  const bool waited = BackgroundWork::waitingForMainThread();
  // Capturing by reference is sound because this thread blocks on the future until the task has
  // run.
  post([&] {
    task();
    BackgroundWork::resumedByMainThread(waited);
    done.set_value();
  });
  done.get_future().wait();
}

size_t MainQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so tasks run without the lock held; tasks they post land in tasks_ for the next
    // drain.
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  std::function<void()> next;
  {
    std::lock_guard lock(mutex_);
    if (unhurried_.empty()) return batch.size();
    next = std::move(unhurried_.front());
    unhurried_.pop_front();
  }
  next();
  return batch.size() + 1;
}

}  // namespace os
