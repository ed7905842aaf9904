#pragma once

namespace data {

// The side code of shooters, scripted shots, the ninja's facing and deflections.
enum Direction : int {
  DirectionNone = 0,
  DirectionRight = 1,
  DirectionLeft = 3,
  DirectionBoth = 4,
};

}  // namespace data
