#pragma once
// Actions made of actions: one after another, together, repeated.
//
// Composites step their parts through update(t), so they can themselves be eased, nested and repeated. A
// part whose time has passed in one step is completed (update(1)) before the next one begins, so instant
// parts and zero-length parts all run, in order, in the step that reaches them. A callback part that
// stops the composite (by removing its node, say) ends the step there: later parts do not run.
#include <memory>
#include <vector>

#include "engine/action.h"

namespace engine {

class Sequence : public IntervalAction {
 public:
  // Null parts are skipped.
  static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
  explicit Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
  std::vector<float> starts_;  // start time of each part
  size_t current_ = 0;         // the part running now; actions_.size() once all are done
  bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as the longest.
class Spawn : public IntervalAction {
 public:
  static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
  explicit Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

// Runs its part a number of times in a row.
class Repeat : public IntervalAction {
 public:
  static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
  Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::shared_ptr<FiniteTimeAction> action_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs its part again and again until stopped; the time left over at the end of one round starts the
// next. A part of zero length runs once per step.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(std::shared_ptr<IntervalAction> action);
  explicit RepeatForever(std::shared_ptr<IntervalAction> action) : action_(std::move(action)) {}
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  void update(float) override {}

 private:
  std::shared_ptr<IntervalAction> action_;
};

}  // namespace engine
