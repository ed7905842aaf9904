#pragma once
// A target held without ownership plus an operation of it that takes no arguments: the callbacks of the
// window framework. Calling it once the target is gone does nothing; while the operation runs, the target is
// kept alive, so it may release its last other owner from inside.
#include <functional>
#include <memory>

namespace framework::menu {

class WeakAction {
 public:
  WeakAction() = default;
  template <class T>
  WeakAction(const std::shared_ptr<T>& target, void (T::*operation)())
      : target_(target), call_([operation](void* object) { (static_cast<T*>(object)->*operation)(); }) {}

  // Whether the operation ran.
  bool operator()() const {
    if (!call_) return false;
    const std::shared_ptr<void> target = target_.lock();
    if (!target) return false;
    call_(target.get());
    return true;
  }

  // An operation is set and its target still exists.
  bool isLive() const { return call_ && !target_.expired(); }
  // The target, or null once it is gone.
  std::shared_ptr<void> target() const { return target_.lock(); }

 private:
  std::weak_ptr<void> target_;
  std::function<void(void*)> call_;
};

}  // namespace framework::menu
