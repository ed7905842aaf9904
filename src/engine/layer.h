#pragma once
// A full-window node that can take touches: the base of the game's layers. Like a scene it is anchored at
// its centre but placed by its bottom-left corner. It answers no touches until a subclass overrides the
// handlers and registers itself.
#include <memory>

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

class Layer : public Node, public TargetedTouchDelegate {
 public:
  static std::shared_ptr<Layer> create();
  Layer();

  bool touchBegan(const Touch&) override { return false; }

  // Registers this layer with the director's touch dispatcher (whether on stage or not) and removes it.
  // The layer must be owned by a shared_ptr.
  void registerTargetedTouches(int priority, bool swallowsTouches);
  void unregisterTouches();
};

}  // namespace engine
