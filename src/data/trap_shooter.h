#pragma once
// A trap spawner on one side of the screen; the game layer configures, runs and retunes it.
#include <memory>
#include <vector>

#include "data/direction.h"

namespace data {

class TrapType;

class TrapShooter {
 public:
  int side = DirectionNone;  // DirectionRight or DirectionLeft; any other value draws a side per shot
  std::vector<std::shared_ptr<TrapType>> types;  // the candidate kinds
  float timer = 0;                               // seconds to the next shot
  float meanTime = 0;                            // mean seconds between shots
  float timeVariance = 0;                        // the time between shots is drawn within meanTime plus or minus this
  float heightMin = 0;                           // band of spawn heights
  float heightMax = 0;
  float speedIncrease = 0;  // extra horizontal speed of every shot
  bool enabled = false;
  bool sequenceShooter = false;  // shoots scripted sequences, with each kind's sequenceImage
};

}  // namespace data
