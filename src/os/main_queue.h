#pragma once
// The main thread's task list: any thread posts, the main thread drains it once per frame.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "os/service.h"

namespace os {

class MainQueue : public Service<MainQueue> {
 public:
  // Marks the calling thread as the main thread (the shell does this at start).
  void adoptCurrentThreadAsMain();
  bool isMainThread() const;

  void post(std::function<void()> task);
  // Posts work that may wait for a quiet frame: each drain runs at most one such task, after the tasks posted
  // with post(), so a burst of them is spread over frames instead of holding one up.
  void postUnhurried(std::function<void()> task);
  // Runs the task on the main thread and returns when it has run; runs it at once when called on the main
  // thread. The main thread must not be blocked waiting for the caller, or both wait forever.
  void performAndWait(std::function<void()> task);
  // Runs the tasks posted so far, in order, then the oldest unhurried one; tasks they post run on the next drain.
  // Returns how many ran.
  size_t drain();

 private:
  friend Service<MainQueue>;
  MainQueue();
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::deque<std::function<void()>> unhurried_;
  std::thread::id mainThread_;
};

}  // namespace os
