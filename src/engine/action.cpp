/*
 * Turns frame steps into progress for update(): interval actions sum dt against their duration,
 * and instant actions apply update(1) on their first step.
 */
#include "engine/action.h"

namespace engine {

void IntervalAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

bool IntervalAction::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void IntervalAction::step(float dt) {
  elapsed_ += dt;
  if (isDone()) {
    update(1);
  } else {
    // Only reached when the duration is above zero, since a zero duration is always done.
    update(static_cast<float>(elapsed_ / duration_));
  }
}

void InstantAction::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void InstantAction::step(float) {
  done_ = true;
  update(1);
}

}  // namespace engine
