#pragma once
// A touch as the engine's handlers see it, and the interface of a targeted touch handler.
#include "engine/geometry.h"

namespace engine {

struct Touch {
  int id = 0;             // stable from began to ended or cancelled
  Vec2 location;          // GL points, origin bottom-left
  Vec2 previousLocation;  // the location at the previous event of this touch
  Vec2 startLocation;     // the location at began
  Vec2 locationInView;    // the location as the window reports it: points, origin top-left
};

// A handler registered with the TouchDispatcher. Answering true to touchBegan claims the touch: the
// handler then receives its moves and its end or cancel; otherwise it hears no more of that touch.
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  virtual bool touchBegan(const Touch& touch) = 0;
  virtual void touchMoved(const Touch&) {}
  virtual void touchEnded(const Touch&) {}
  virtual void touchCancelled(const Touch&) {}
};

}  // namespace engine
