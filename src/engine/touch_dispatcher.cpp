/*
 * Registers targeted touch handlers and offers each touch to them in priority order. Handlers sit
 * in handlers_, kept sorted by insert. While dispatching_ is above zero, added or re-prioritised
 * handlers wait in pending_ and removals only set the removed flag, so the list that dispatchOne
 * indexes keeps its length. compact then drops flagged entries and inserts the pending ones,
 * either at once or when the outermost dispatch ends. Claims are per-handler lists of touch ids,
 * recorded at began and checked for every later phase.
 */
#include "engine/touch_dispatcher.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::addTargetedDelegate(const std::shared_ptr<TargetedTouchDelegate>& delegate, int priority,
                                          bool swallowsTouches) {
  // The duplicate check skips entries whose delegate is gone, so only a live registration blocks
  // adding.
  if (!delegate || isRegistered(delegate.get())) return;
  // key keeps the raw address so lookups still match after the weak pointer has expired.
  auto handler = std::make_unique<Handler>(Handler{delegate, delegate.get(), priority, swallowsTouches, {}});
  if (dispatching_) {
    pending_.push_back(std::move(handler));
  } else {
    insert(std::move(*handler));
  }
}

void TouchDispatcher::insert(Handler handler) {
  // upper_bound puts the new entry after every entry of equal priority, so equal priorities keep
  // the order they were added in. For priorities [0, 0, 5], a new 0 goes to index 2.
  auto at = std::upper_bound(handlers_.begin(), handlers_.end(), handler.priority,
                             [](int p, const std::unique_ptr<Handler>& h) { return p < h->priority; });
  handlers_.insert(at, std::make_unique<Handler>(std::move(handler)));
}

TouchDispatcher::Handler* TouchDispatcher::find(const TargetedTouchDelegate* delegate) {
  // Both lists are searched, so a handler added or moved during dispatch can still be removed or
  // moved again.
  for (auto* list : {&handlers_, &pending_}) {
    for (auto& h : *list) {
      if (h->key == delegate && !h->removed) return h.get();
    }
  }
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TargetedTouchDelegate* delegate) const {
  return const_cast<TouchDispatcher*>(this)->find(delegate);
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
  const Handler* h = find(delegate);
  return h && !h->delegate.expired();
}

void TouchDispatcher::removeDelegate(const TargetedTouchDelegate* delegate) {
  Handler* h = find(delegate);
  if (!h) return;
  // Only flagged during dispatch; dispatchOne checks the flag before each handler, so the handler
  // hears nothing more.
  h->removed = true;
  if (!dispatching_) compact();
}

void TouchDispatcher::removeAllDelegates() {
  for (auto* list : {&handlers_, &pending_}) {
    for (auto& h : *list) h->removed = true;
  }
  if (!dispatching_) compact();
}

void TouchDispatcher::setPriority(int priority, const TargetedTouchDelegate* delegate) {
  Handler* h = find(delegate);
  if (!h || h->priority == priority) return;
  // Re-register as a new entry so that the order rule (last of its priority) holds; claims carry over.
  Handler moved{h->delegate, h->key, priority, h->swallows, h->claimed};
  h->removed = true;
  if (dispatching_) {
    pending_.push_back(std::make_unique<Handler>(std::move(moved)));
  } else {
    compact();
    insert(std::move(moved));
  }
}

void TouchDispatcher::dispatch(shell::TouchPhase phase, const std::vector<Touch>& touches) {
  if (!dispatchEvents_) return;
  // A counter, not a flag: a dispatch started from inside a handler compacts only when the
  // outermost one finishes.
  ++dispatching_;
  for (const Touch& touch : touches) dispatchOne(phase, touch);
  if (--dispatching_ == 0) compact();
}

void TouchDispatcher::dispatchOne(shell::TouchPhase phase, const Touch& touch) {
  // Index, not iterate: the list itself does not change during dispatch, only flags and claims do.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    Handler& h = *handlers_[i];
    if (h.removed) continue;
    std::shared_ptr<TargetedTouchDelegate> delegate = h.delegate.lock();
    if (!delegate) {
      h.removed = true;
      continue;
    }
    bool claimed = false;
    if (phase == shell::TouchPhase::Began) {
      // A handler that removed itself while answering holds no claim, and so swallows nothing.
      claimed = delegate->touchBegan(touch) && !h.removed;
      if (claimed) h.claimed.push_back(touch.id);
    } else {
      // Other phases go only to handlers holding the id. The id is erased before ended or
      // cancelled is delivered.
      auto it = std::find(h.claimed.begin(), h.claimed.end(), touch.id);
      claimed = it != h.claimed.end();
      if (!claimed) continue;
      if (phase == shell::TouchPhase::Ended || phase == shell::TouchPhase::Cancelled) h.claimed.erase(it);
      if (phase == shell::TouchPhase::Moved) delegate->touchMoved(touch);
      if (phase == shell::TouchPhase::Ended) delegate->touchEnded(touch);
      if (phase == shell::TouchPhase::Cancelled) delegate->touchCancelled(touch);
    }
    // Returning hides the touch from every later handler for this event.
    if (claimed && h.swallows) return;
  }
}

void TouchDispatcher::compact() {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [](const std::unique_ptr<Handler>& h) { return h->removed; }),
      handlers_.end());
  // pending_ is emptied before inserting, so entries removed while pending are simply dropped.
  std::vector<std::unique_ptr<Handler>> pending = std::move(pending_);
  pending_.clear();
  for (auto& h : pending) {
    if (!h->removed) insert(std::move(*h));
  }
}

}  // namespace engine
