/*
 * Counts each launch and each return to the foreground in the user defaults, stores the time of
 * the first use once, and shows the rating alert when shouldPrompt agrees and the caller allows
 * it. The reminder time is pushed forward before the alert shows, and the alert's first two
 * buttons stop prompting for good.
 */
#include "services/rating_prompt.h"

#include <chrono>

#include "os/user_defaults.h"
#include "services/alert_center.h"

namespace services {
namespace {

constexpr const char* kUsesKey = "ratingUses";
constexpr const char* kFirstUseKey = "ratingFirstUse";
constexpr const char* kRemindAfterKey = "ratingRemindAfter";
constexpr const char* kDoneKey = "ratingDone";  // rated or declined for good
// Seconds in a day: the configuration's day counts are multiplied by it to compare them with epoch
// seconds.
constexpr double kDay = 86400.0;

double secondsSinceEpoch() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

void RatingPrompt::configure(const RatingPromptConfiguration& configuration) { configuration_ = configuration; }

void RatingPrompt::appLaunched(bool canPromptForRating) { countUse(canPromptForRating); }
void RatingPrompt::appEnteredForeground(bool canPromptForRating) { countUse(canPromptForRating); }

bool RatingPrompt::shouldPrompt(double now) const {
  os::UserDefaults& defaults = os::UserDefaults::instance();
  // Debug skips every gate, the done flag included.
  if (configuration_.debug) return true;
  if (defaults.boolForKey(kDoneKey)) return false;
  if (defaults.integerForKey(kUsesKey) < configuration_.usesUntilPrompt) return false;
  // With daysUntilPrompt 1.0, at least 86400 seconds must separate now from the stored first use.
  if (now - defaults.doubleForKey(kFirstUseKey) < configuration_.daysUntilPrompt * kDay) return false;
  return now >= defaults.doubleForKey(kRemindAfterKey);
}

void RatingPrompt::countUse(bool canPromptForRating) {
  os::UserDefaults& defaults = os::UserDefaults::instance();
  const double now = secondsSinceEpoch();
  // Stored only once and before the count, so the first launch starts the day gate at its own
  // time.
  if (!defaults.hasKey(kFirstUseKey)) defaults.setDouble(kFirstUseKey, now);
  // A use counts even when the caller cannot prompt now.
  defaults.setInteger(kUsesKey, defaults.integerForKey(kUsesKey) + 1);
  if (!canPromptForRating || !shouldPrompt(now)) return;

  // Asked once per reminder period: the reminder time moves on as soon as the alert is shown.
  defaults.setDouble(kRemindAfterKey, now + configuration_.timeBeforeReminding * kDay);
  Alert alert;
  alert.title = "Rate Zorpa";
  alert.message = "If you enjoy playing Zorpa, would you take a moment to rate it? Thanks for your support!";
  alert.buttons = {"No, Thanks", "Rate Zorpa", "Remind Me Later"};
  alert.onDismiss = [](int button, const std::string&) {
    // Buttons 0 ("No, Thanks") and 1 (rate) end prompting; button 2 relies on the reminder time
    // already moved forward.
    if (button == 0 || button == 1) os::UserDefaults::instance().setBool(kDoneKey, true);
  };
  AlertCenter::instance().show(std::move(alert));
}

}  // namespace services
