#pragma once
// Work off the main thread that a frame may depend on: the operations of every operation queue. A replay (frames
// of a fixed step) waits before each frame until that work has settled, so what a frame sees never depends on how
// fast or how loaded the machine is.
//
// Work has settled when every operation queue is idle, or when the operation it runs waits for the main thread
// (MainQueue::performAndWait): only the coming frame can serve that wait, so waiting longer would deadlock.
namespace os {

class BackgroundWork {
 public:
  // A source of work (an operation queue) became busy: called before the work can be seen as settled, that is
  // while adding the operation that makes an idle queue busy. Every call is matched by one to idle().
  static void busy();
  static void idle();

  // The operation queues' worker threads mark themselves: their waits for the main thread settle their work.
  static void markCurrentThreadAsWorker();
  // Around a wait of the calling thread for the main thread: a worker's work counts as settled from
  // waitingForMainThread until resumedByMainThread, which the main thread calls as it serves the wait (before
  // it can begin another frame). Nothing happens on threads that are not workers.
  static bool waitingForMainThread();
  static void resumedByMainThread(bool waited);

  // Blocks until all work has settled.
  static void waitUntilSettled();
};

}  // namespace os
