#include "platform/ad_client.h"

#include "platform/log.h"

namespace platform {

// Sends nothing anywhere; it logs one line, noting when no store id was given.
void reportAppOpenConversion(const std::string& appId) {
  logf("Ad conversion: application open reported%s", appId.empty() ? " (no store id set)" : "");
}

}  // namespace platform
