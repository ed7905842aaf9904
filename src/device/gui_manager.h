#pragma once
// The device service: tablet flag and ratio, retina flag and ratio, the window size in points taken at
// creation, the touches-reset flag, and device-class questions.
#include <atomic>

#include "os/service.h"

namespace device {

// The device classes of deviceType() and of the menu descriptions.
enum DeviceType : int {
  DeviceTypeNone = 0,
  DeviceTypePhone = 1,
  DeviceTypeShortPhone = 2,
  DeviceTypeTallPhone = 3,
  DeviceTypeTablet = 4,
  DeviceTypeNotShortPhone = 5,
  DeviceTypeNotTallPhone = 6,
  DeviceTypeAnyDevice = 7,
};

class GuiManager : public os::Service<GuiManager> {
 public:
  // A size in points.
  struct Size {
    float width = 0;
    float height = 0;
  };

  // A service for a given device, apart from the shared one (tests, tools).
  GuiManager(bool ipad, Size windowSize);

  bool ipad() const { return ipad_; }
  float ipadRatio() const { return ipadRatio_; }
  bool retina() const { return retina_; }
  float retinaRatio() const { return retinaRatio_; }
  Size windowSize() const { return windowSize_; }
  bool touchesReset() const { return touchesReset_; }
  void setTouchesReset(bool value) { touchesReset_ = value; }

  void setRetinaValue(bool value);
  bool deviceType(DeviceType type) const;

 private:
  friend os::Service<GuiManager>;
  GuiManager();  // initUniqueInstance: reads the current device

  const bool ipad_;
  const float ipadRatio_;
  std::atomic<bool> retina_{false};
  std::atomic<float> retinaRatio_{0.0f};
  const Size windowSize_;
  std::atomic<bool> touchesReset_{true};
};

}  // namespace device
