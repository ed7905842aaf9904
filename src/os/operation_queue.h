#pragma once
// A queue whose operations run in order on one background thread of its own. The shared instance() takes the
// background file work (moves, copies, container look-ups); other work may make queues of its own.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "os/service.h"

namespace os {

class OperationQueue : public Service<OperationQueue> {
 public:
  OperationQueue();
  ~OperationQueue();  // finishes the operations already added, then joins the thread

  void addOperation(std::function<void()> operation);
  void waitUntilAllOperationsAreFinished();
  // As above, but gives up after the timeout; true when every operation has finished.
  bool waitUntilAllOperationsAreFinished(std::chrono::milliseconds timeout);

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace os
