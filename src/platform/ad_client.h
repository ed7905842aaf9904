#pragma once
// The ad-mediation client: a banner placeholder of the requested size (no network, no ads) and the
// install-conversion report, which is only logged.
#include <string>

namespace platform {

struct BannerSize {
  float width = 0;
  float height = 0;
};

// The banner for an ad unit: it never loads an ad, so its frame stays the requested one.
struct BannerView {
  std::string adUnitId;
  BannerSize size;
  float x = 0, y = 0;
};

void reportAppOpenConversion(const std::string& appId);

}  // namespace platform
