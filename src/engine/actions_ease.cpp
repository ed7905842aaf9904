/*
 * Wraps another interval action, takes its duration, and drives it with reshaped progress. Each
 * update passes ease(t) to the inner action, so the subclasses differ only in their curve.
 * Starting and stopping are passed on to the inner action along with this one's own.
 */
#include "engine/actions_ease.h"

#include <cmath>

namespace engine {

EaseRateAction::EaseRateAction(std::shared_ptr<IntervalAction> action, float rate)
    : IntervalAction(action ? action->duration() : 0), action_(std::move(action)), rate_(rate) {}

void EaseRateAction::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  if (action_) action_->startWithTarget(target);
}

void EaseRateAction::stop() {
  // The inner action is stopped only while it still runs.
  if (action_ && action_->isRunning()) action_->stop();
  IntervalAction::stop();
}

void EaseRateAction::update(float t) {
  if (action_) action_->update(ease(t));
}

std::shared_ptr<EaseIn> EaseIn::create(std::shared_ptr<IntervalAction> action, float rate) {
  return std::make_shared<EaseIn>(std::move(action), rate);
}

// Rate 2 at t = 0.5 gives 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(std::shared_ptr<IntervalAction> action, float rate) {
  return std::make_shared<EaseOut>(std::move(action), rate);
}

// Rate 2 at t = 0.5 gives about 0.707.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(std::shared_ptr<IntervalAction> action, float rate) {
  return std::make_shared<EaseInOut>(std::move(action), rate);
}

float EaseInOut::ease(float t) const {
  // Rate 2 at t = 0.25: t becomes 0.5 and the result is 0.5 * 0.25 = 0.125; both halves give 0.5
  // at t = 0.5.
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1 - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
