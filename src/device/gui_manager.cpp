/*
 * Builds the device service from the current device profile or from given values, and answers
 * device-class questions from the tablet flag and the longer side of the window size.
 */
#include "device/gui_manager.h"

#include <algorithm>

#include "os/device.h"

namespace device {

namespace {
GuiManager::Size currentWindowSize() {
  const os::DeviceProfile& device = os::currentDevice();
  return {device.widthPoints, device.heightPoints};
}
}  // namespace

GuiManager::GuiManager() : GuiManager(os::currentDevice().tablet, currentWindowSize()) {}

// The tablet ratio is 2 for a tablet and 1 otherwise; the retina flag and ratio keep their
// defaults (false and 0) until setRetinaValue is called.
GuiManager::GuiManager(bool ipad, Size windowSize)
    : ipad_(ipad), ipadRatio_(ipad ? 2.0f : 1.0f), windowSize_(windowSize) {}

void GuiManager::setRetinaValue(bool value) {
  retina_ = value;
  retinaRatio_ = value ? 2.0f : 1.0f;
}

bool GuiManager::deviceType(DeviceType type) const {
  // The longer side is used so the answer does not depend on orientation: 320 by 480 and 480 by
  // 320 are both short, while 320 by 568 is tall.
  const float longerSide = std::max(windowSize_.width, windowSize_.height);
  const bool shortScreen = longerSide <= 480;
  switch (type) {
    case DeviceTypeNone:
      return false;
    case DeviceTypePhone:
      return !ipad_;
    case DeviceTypeShortPhone:
      return !ipad_ && shortScreen;
    case DeviceTypeTallPhone:
      return !ipad_ && !shortScreen;
    case DeviceTypeTablet:
      return ipad_;
    case DeviceTypeNotShortPhone:
      return ipad_ || !shortScreen;
    case DeviceTypeNotTallPhone:
      return ipad_ || shortScreen;
    case DeviceTypeAnyDevice:
      return true;
    // Any value outside the enum answers false.
    default:
      return false;
  }
}

}  // namespace device
