#pragma once
// The simulated device: its idiom, its screen in points and its pixel scale. The desktop shell picks one
// profile at start; everything that asks "what device is this" reads it from here.
#include <optional>
#include <string>
#include <string_view>

namespace os {

struct DeviceProfile {
  std::string name;     // "phone", "phone-retina", "phone-tall", "tablet", "tablet-retina"
  bool tablet = false;  // the pad idiom
  float widthPoints = 320;
  float heightPoints = 568;
  float scale = 2;  // pixels per point

  int widthPixels() const { return static_cast<int>(widthPoints * scale); }
  int heightPixels() const { return static_cast<int>(heightPoints * scale); }
  bool retina() const { return scale >= 2; }
  // The file-name suffix of the bundle's device-specific files: "" , "-hd" or "-ipadhd".
  std::string fileSuffix() const;
};

std::optional<DeviceProfile> deviceProfileNamed(std::string_view name);
const char* deviceProfileNames();  // for usage texts

const DeviceProfile& currentDevice();
void setCurrentDevice(const DeviceProfile& profile);

}  // namespace os
