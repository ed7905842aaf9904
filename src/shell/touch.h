#pragma once
// A touch as the window reports it: device points, origin at the top-left (the engine converts to GL).
#include <vector>

namespace shell {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
  int id = 0;  // stable from began to ended/cancelled
  float x = 0, y = 0;
  float previousX = 0, previousY = 0;
};

}  // namespace shell
