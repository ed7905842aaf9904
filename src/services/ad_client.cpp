/*
 * Logs each banner request with its size and whether an ad unit is set, and logs the app-open
 * conversion with whether a store id is set; nothing is sent anywhere.
 */
#include "services/ad_client.h"

#include "os/log.h"

namespace services {

void BannerView::loadRequest() {
  os::logf("Ad banner: %gx%g requested%s; no ad network is reached", adSize_.width, adSize_.height,
           adUnitId_.empty() ? " (no ad unit set)" : "");
}

void reportAppOpenConversion(const std::string& appId) {
  os::logf("Ad conversion: application open reported%s", appId.empty() ? " (no store id set)" : "");
}

}  // namespace services
