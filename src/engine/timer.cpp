#include "engine/timer.h"

#include <cmath>

#include "engine/node.h"

namespace engine {

Timer::Timer(Callback callback, double interval, int times, double delay, Node* target)
    : callback_(std::move(callback)),
      interval_(interval > 0 ? interval : 0),
      firesLeft_(times < 0 ? kForever : times),
      nextFire_(delay < 0 ? interval_ : delay),
      target_(target) {
  if (firesLeft_ == 0 || !callback_) valid_ = false;
}

void Timer::tick(double dt) {
  clock_ += dt;
  // Frame steps are floats: a clock that sums to a grid time within a microsecond has reached it.
  constexpr double kSlack = 1e-6;
  if (clock_ + kSlack < nextFire_) return;

  if (firesLeft_ != kForever && --firesLeft_ == 0) valid_ = false;
  if (interval_ > 0) {
    nextFire_ += interval_;
    if (nextFire_ <= clock_ + kSlack)
      nextFire_ += std::floor((clock_ + kSlack - nextFire_) / interval_ + 1) * interval_;
  } else {
    nextFire_ = clock_;
  }

  // The callback may invalidate this timer, schedule others or remove the target; the scheduler keeps the
  // timer and its target alive for the duration.
  callback_(*this);
}

}  // namespace engine
