#pragma once
// The size a window opens at on a desktop: the largest of the device's aspect that fits about 85% of the usable
// display (its height, and its width on a narrow display), whatever the device; the letterbox scales the device's
// pixels into it.
namespace shell {

struct WindowSize {
  int width = 0, height = 0;
};

WindowSize initialWindowSize(float deviceWidthPoints, float deviceHeightPoints, int usableWidth, int usableHeight);

}  // namespace shell
