#pragma once
// Actions that happen at once, in the step that reaches them.
#include <functional>
#include <memory>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

class Show : public InstantAction {
 public:
  static std::shared_ptr<Show> create();
  void update(float) override;
};

class Hide : public InstantAction {
 public:
  static std::shared_ptr<Hide> create();
  void update(float) override;
};

class Place : public InstantAction {
 public:
  static std::shared_ptr<Place> create(Vec2 position);
  explicit Place(Vec2 position) : position_(position) {}
  void update(float) override;

 private:
  Vec2 position_;
};

// Calls a function (a block, or a member function bound to its object).
class CallFunc : public InstantAction {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> function);
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
  void update(float) override;

 private:
  std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public InstantAction {
 public:
  static std::shared_ptr<CallFuncN> create(std::function<void(Node&)> function);
  explicit CallFuncN(std::function<void(Node&)> function) : function_(std::move(function)) {}
  void update(float) override;

 private:
  std::function<void(Node&)> function_;
};

// Removes the node from its parent, with cleanup by default (which also stops this action).
class RemoveSelf : public InstantAction {
 public:
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void update(float) override;

 private:
  bool cleanup_;
};

}  // namespace engine
