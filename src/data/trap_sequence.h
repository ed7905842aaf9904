#pragma once
// A scripted wave of traps: its start conditions, an optional wait for a clear area, and its timed shots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/direction.h"

namespace data {

class TrapType;

// One timed shot of a sequence.
class SequenceTrap {
 public:
  float time = 0;                    // delay after the previous shot (the first: after the start)
  int direction = DirectionNone;     // the side the trap comes from; DirectionNone: drawn by the shooter
  float y = 0;                       // height above the pole top, or above the ninja with relativePosition
  std::string type;                  // the name of the shot's TrapType
  std::weak_ptr<TrapType> trapType;  // linked by name at load; empty when no kind has that name

  // "left" -> DirectionLeft, "right" -> DirectionRight, anything else DirectionNone (exact, with case).
  static int directionFromString(std::string_view word);
  // Takes the kind a "traptype" element makes, weakly: nothing else keeps it, so it is gone once its element ends.
  // Shots name their kind with `type`, which the load links.
  void setTrapType(std::shared_ptr<TrapType> kind);
};

class TrapSequence {
 public:
  std::string name;
  std::string audio;
  float springAreaBottom = 0;  // heights of the ninja above the pole top at which the sequence may start
  float springAreaTop = 0;
  int minJumpsLeft = 0;
  int maxJumpsLeft = 100;
  int difficulty = 0;  // available once the difficulty reaches it
  float minTime = 0;   // available from this run time on
  int minScore = 0;
  float shootingAreaBottom = 999999;  // lowered at load to the lowest shot
  float shootingAreaTop = -999999;    // raised at load to the highest shot
  bool relativePosition = false;
  bool waitForClear = false;
  std::vector<std::shared_ptr<SequenceTrap>> sequence;  // the shots in file order

  // "bottom-top": exactly two pieces between "-" set the spring area; anything else changes nothing.
  void setArea(std::string_view text);
  // Appends a shot.
  void setTrap(std::shared_ptr<SequenceTrap> trap);
};

}  // namespace data
