#pragma once
// A scheduled timer: fires its callback after a delay and then every interval, a given number of times or
// for ever, until it is invalidated. Timers are made by Scheduler::scheduleTimer (or Node::schedule).
//
// Firing follows a fixed grid: the n-th fire is due at delay + (n - 1) * interval of the timer's own clock,
// which advances with the frame step while the timer is not paused. A timer fires at most once per frame;
// slots missed during a long frame are skipped, not made up. So a 0.02 s timer fires about 50 times a
// second at 60 frames per second.
#include <functional>
#include <memory>

namespace engine {

class Node;

class Timer {
 public:
  using Callback = std::function<void(Timer&)>;
  static constexpr int kForever = -1;
  static constexpr double kDelayOfOneInterval = -1;

  // `target` may be null: such a timer never pauses. With a target, the timer pauses while the target is
  // paused (off stage), is invalidated by the target's cleanup, and keeps the target alive while it fires.
  Timer(Callback callback, double interval, int times, double delay, Node* target);

  void invalidate() { valid_ = false; }
  bool isValid() const { return valid_; }
  double interval() const { return interval_; }
  Node* target() const { return target_; }
  // Fires left, or kForever.
  int firesLeft() const { return firesLeft_; }

 private:
  friend class Scheduler;
  // Advances the clock by dt and fires when due.
  void tick(double dt);

  Callback callback_;
  double interval_;
  int firesLeft_;
  double clock_ = 0;
  double nextFire_;
  Node* target_;
  bool valid_ = true;
};

}  // namespace engine
