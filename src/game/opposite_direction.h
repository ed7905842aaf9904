#pragma once

namespace game {

// The mirrored side code: a scripted wave played the other way round swaps left and right.

// 1 and 3 swap, 2 and 4 swap, 5 and 7 swap, 6 and 8 swap; any other code gives 0 (no side).
constexpr int oppositeDirection(int direction) {
  switch (direction) {
    case 1:
      return 3;
    case 3:
      return 1;
    case 2:
      return 4;
    case 4:
      return 2;
    case 5:
      return 7;
    case 7:
      return 5;
    case 6:
      return 8;
    case 8:
      return 6;
    default:
      return 0;
  }
}

}  // namespace game
