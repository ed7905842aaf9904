/*
 * Holds the fixed device profiles and the process-wide current profile, guarded by a mutex. The
 * current profile is phone-tall until setCurrentDevice replaces it.
 */
#include "os/device.h"

#include <array>
#include <mutex>

namespace os {
namespace {

const std::array<DeviceProfile, 5> kProfiles = {{
    {"phone", false, 320, 480, 1},
    {"phone-retina", false, 320, 480, 2},
    {"phone-tall", false, 320, 568, 2},
    {"tablet", true, 768, 1024, 1},
    {"tablet-retina", true, 768, 1024, 2},
}};

struct DeviceState {
  std::mutex mutex;
  // Index 2 of kProfiles is "phone-tall": 320x568 points at scale 2.
  DeviceProfile current = kProfiles[2];
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

}  // namespace

std::string DeviceProfile::fileSuffix() const {
  // A retina phone and a plain tablet share the "-hd" files; only a retina tablet takes "-ipadhd".
  if (tablet) return retina() ? "-ipadhd" : "-hd";
  // Worked through kProfiles: phone gives "", phone-retina, phone-tall and tablet give "-hd", and
  // tablet-retina gives "-ipadhd".
  return retina() ? "-hd" : "";
}

std::optional<DeviceProfile> deviceProfileNamed(std::string_view name) {
  for (const DeviceProfile& p : kProfiles)
    if (p.name == name) return p;
  return std::nullopt;
}

// The names are listed in the same order as kProfiles.
const char* deviceProfileNames() { return "phone|phone-retina|phone-tall|tablet|tablet-retina"; }

const DeviceProfile& currentDevice() {
  std::lock_guard lock(state().mutex);
  return state().current;
}

void setCurrentDevice(const DeviceProfile& profile) {
  std::lock_guard lock(state().mutex);
  state().current = profile;
}

}  // namespace os
