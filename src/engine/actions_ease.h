#pragma once
// Eases: run an interval action with its progress reshaped. With progress t in [0, 1] and a rate r:
//   EaseIn     t^r                         (starts slow)
//   EaseOut    t^(1/r)                     (ends slow)
//   EaseInOut  (2t)^r / 2 for t < 1/2, else 1 - (2 - 2t)^r / 2
#include <memory>

#include "engine/action.h"

namespace engine {

class EaseRateAction : public IntervalAction {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float rate() const { return rate_; }

 protected:
  EaseRateAction(std::shared_ptr<IntervalAction> action, float rate);
  virtual float ease(float t) const = 0;

  std::shared_ptr<IntervalAction> action_;
  float rate_;
};

class EaseIn : public EaseRateAction {
 public:
  static std::shared_ptr<EaseIn> create(std::shared_ptr<IntervalAction> action, float rate);
  EaseIn(std::shared_ptr<IntervalAction> action, float rate) : EaseRateAction(std::move(action), rate) {}

 protected:
  float ease(float t) const override;
};

class EaseOut : public EaseRateAction {
 public:
  static std::shared_ptr<EaseOut> create(std::shared_ptr<IntervalAction> action, float rate);
  EaseOut(std::shared_ptr<IntervalAction> action, float rate) : EaseRateAction(std::move(action), rate) {}

 protected:
  float ease(float t) const override;
};

class EaseInOut : public EaseRateAction {
 public:
  static std::shared_ptr<EaseInOut> create(std::shared_ptr<IntervalAction> action, float rate);
  EaseInOut(std::shared_ptr<IntervalAction> action, float rate) : EaseRateAction(std::move(action), rate) {}

 protected:
  float ease(float t) const override;
};

}  // namespace engine
