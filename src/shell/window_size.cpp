/*
 * Picks the opening window size by scaling the device's point size evenly so that it fits the
 * usable display, then rounding each side.
 */
#include "shell/window_size.h"

#include <algorithm>
#include <cmath>

namespace shell {

WindowSize initialWindowSize(float deviceWidthPoints, float deviceHeightPoints, int usableWidth, int usableHeight) {
  constexpr double kShareOfDisplay = 0.85;
  // The smaller ratio keeps both sides inside. For example, a 390x844 device on 1920x1080 gets
  // 0.85*min(1.28, 4.92) ≈ 1.088, which gives 424x918.
  const double scale = kShareOfDisplay * std::min(usableHeight / static_cast<double>(deviceHeightPoints),
                                                  usableWidth / static_cast<double>(deviceWidthPoints));
  return {static_cast<int>(std::lround(deviceWidthPoints * scale)),
          static_cast<int>(std::lround(deviceHeightPoints * scale))};
}

}  // namespace shell
