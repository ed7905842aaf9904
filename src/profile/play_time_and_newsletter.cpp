// TrackingManager's two small duties beside Game Center: play time and the newsletter sign-up.
#include "os/localized_strings.h"
#include "os/log.h"
#include "profile/tracking_manager.h"
#include "services/alert_center.h"
#include "services/http.h"

namespace profile {

// The start time becomes both the last-played time and a new playTimes entry; addPlayTime takes
// the same lock, so the block releases it first.
void TrackingManager::playingStarted() {
  const double t = clock_();
  {
    std::lock_guard lock(playTimeMutex_);
    _lastPlayed = t;
  }
  addPlayTime(t);
}

void TrackingManager::playingEnded() {
  const double now = clock_();
  std::lock_guard lock(playTimeMutex_);
  const auto n = static_cast<uint32_t>(_playTimes.size());
  if (n == 0) return;  // nothing has started, so no period ends
  // Running mean over the n started periods: new = (duration + old × (n − 1)) / n. Example: n = 3,
  // old mean 100, this period 40 gives (40 + 200) / 3 = 80.
  _averagePlayTime = ((now - _lastPlayed) + _averagePlayTime * static_cast<double>(n - 1)) / n;
}

void TrackingManager::addPlayTime(double time) {
  std::lock_guard lock(playTimeMutex_);
  _playTimes.push_back(time);
}

double TrackingManager::lastPlayed() const {
  std::lock_guard lock(playTimeMutex_);
  return _lastPlayed;
}

std::vector<double> TrackingManager::playTimes() const {
  std::lock_guard lock(playTimeMutex_);
  return _playTimes;
}

double TrackingManager::averagePlayTime() const {
  std::lock_guard lock(playTimeMutex_);
  return _averagePlayTime;
}

void TrackingManager::showEmailRequest() {
  services::Alert alert;
  alert.title = os::localizedString("email_request_title");
  alert.message = os::localizedString("email_request_message");
  alert.buttons = {os::localizedString("email_request_cancel"), os::localizedString("email_request_ok")};
  alert.hasTextField = true;
  alert.onDismiss = [this](int button, const std::string& text) { alertView(kEmailRequestTag, button, text); };
  services::AlertCenter::instance().show(std::move(alert));
}

void TrackingManager::alertView(int tag, int buttonIndex, const std::string& text) {
  // Only the email request's second button (index 1, the OK title) sends anything.
  if (tag != kEmailRequestTag || buttonIndex != 1) return;
  if (!newsletterEndpoint_) {
    os::log("#Error: no newsletter service is set (setting newsletter_url); the sign-up is not sent");
    return;
  }
  // The address goes out exactly as typed; whatever the service answers is kept and not read.
  services::httpPutAsync(*newsletterEndpoint_, text, [buffer = _responseData](const services::HttpResponse& response) {
    if (response.status > 0) *buffer = response.body;
  });
}

}  // namespace profile
