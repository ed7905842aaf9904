#pragma once
// A trap or effect particle in flight. TrapType::createSprite makes traps; the game layer moves them every frame.
#include <memory>

#include "data/direction.h"
#include "engine/sprite.h"

namespace data {

class TrapType;

class TrapSprite : public engine::Sprite {
 public:
  std::weak_ptr<TrapType> type;  // the kind it was made from; empty for effect particles
  float speedX = 0;              // current velocity, points per second
  float speedY = 0;
  float gravity = 0;  // current vertical and horizontal speed loss per second
  float horizontalGravity = 0;
  float rotSpeed = 0;                    // degrees per second
  float timeToDeflection = 0;            // countdown to a pending deflection or collection; 100: none pending
  float shootingAngle = 0;               // degrees, drawn at creation
  int deflectDirection = DirectionNone;  // the side the ninja faced when deflecting it
  bool active = false;                   // still takes part in hit tests
  bool rotateByDirection = false;        // turns along its velocity
  bool removeMe = false;                 // leaves the scene at the end of the frame
  bool deadly = false;                   // kills on contact from behind
};

}  // namespace data
