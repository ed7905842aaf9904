#pragma once
// The base of all actions: something that changes a node over time. An action object runs on one node at a
// time; make a new one for each node (the factories are cheap).
//
//   node->runAction(Sequence::create({DelayTime::create(0.2f),
//                                     EaseOut::create(FadeTo::create(0.3f, 0), 2),
//                                     RemoveSelf::create()}));
//
// Timing: an action started during frame N first steps in frame N + 1, with that frame's dt counted, so an
// action of duration d is complete in the first step at which the summed dt reaches d. An action of zero
// duration completes in its first step.
#include <memory>

namespace engine {

class Node;

class Action {
 public:
  static constexpr int kNoTag = -1;

  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  // Binds the action to its node and reads the start values from it.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Unbinds the action. Composites stop the part that is running. Called when the action completes or is
  // stopped; an action may be stopped from inside its own update (a callback removing its node).
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const = 0;
  // Advances by dt seconds of the frame.
  virtual void step(float dt) = 0;
  // Applies the action at progress t: 0 is the start, 1 the end. Eases may pass values outside [0, 1].
  virtual void update(float t) = 0;

  Node* target() const { return target_; }
  bool isRunning() const { return target_ != nullptr; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;

 private:
  int tag_ = kNoTag;
};

// An action with a known length; the parts of sequences, spawns and repeats.
class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }

 protected:
  // Frame steps are floats: times that agree within a microsecond count as equal.
  static constexpr float kTimeSlack = 1e-6f;

  explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}
  float duration_;
};

// An action spread over its duration: each step maps the elapsed time to update(elapsed / duration).
class IntervalAction : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  // Done once the summed steps reach the duration.
  bool isDone() const override;
  void step(float dt) override;
  double elapsed() const { return elapsed_; }

 protected:
  explicit IntervalAction(float duration) : FiniteTimeAction(duration) {}

 private:
  double elapsed_ = 0;
};

// An action that happens at once: update(1) in its first step.
class InstantAction : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;

 protected:
  InstantAction() : FiniteTimeAction(0) {}

 private:
  bool done_ = false;
};

}  // namespace engine
