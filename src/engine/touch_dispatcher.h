#pragma once
// The targeted touch dispatcher: each touch is offered to the handlers in priority order (lower first;
// equal priorities in the order they were added). A handler that claims a touch at began receives its
// later events; a swallowing handler that claims a touch hides it from the handlers after it.
//
// Handlers are held weakly: the node tree owns them, and one that is gone is dropped. Registration does not
// depend on the stage, so a layer may register from its initializer. Changes made while a touch event is
// being dispatched are safe: a handler removed during dispatch hears nothing more, even of that event; a
// handler added during dispatch takes part from the next event on.
#include <memory>
#include <vector>

#include "engine/touch.h"
#include "shell/touch.h"

namespace engine {

class TouchDispatcher {
 public:
  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Adding a handler that is already registered changes nothing.
  void addTargetedDelegate(const std::shared_ptr<TargetedTouchDelegate>& delegate, int priority, bool swallowsTouches);
  void removeDelegate(const TargetedTouchDelegate* delegate);
  void removeAllDelegates();
  bool isRegistered(const TargetedTouchDelegate* delegate) const;
  // Moves a registered handler to a new priority, as the last of that priority.
  void setPriority(int priority, const TargetedTouchDelegate* delegate);

  // Off: touches are dropped.
  void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
  bool isDispatchingEvents() const { return dispatchEvents_; }

  void dispatch(shell::TouchPhase phase, const std::vector<Touch>& touches);

 private:
  struct Handler {
    std::weak_ptr<TargetedTouchDelegate> delegate;
    const TargetedTouchDelegate* key;
    int priority;
    bool swallows;
    std::vector<int> claimed;  // touch ids
    bool removed = false;
  };
  void insert(Handler handler);
  Handler* find(const TargetedTouchDelegate* delegate);
  const Handler* find(const TargetedTouchDelegate* delegate) const;
  void dispatchOne(shell::TouchPhase phase, const Touch& touch);
  void compact();

  std::vector<std::unique_ptr<Handler>> handlers_;  // by priority, then order of adding
  std::vector<std::unique_ptr<Handler>> pending_;   // added during dispatch
  int dispatching_ = 0;
  bool dispatchEvents_ = true;
};

}  // namespace engine
