#pragma once
// The app-rating prompt: counts uses and days since the first use, and once both thresholds are met asks the
// player (an alert) to rate the game. The counts persist in the user defaults.
#include <string>

#include "os/service.h"

namespace services {

struct RatingPromptConfiguration {
  std::string appId;
  double daysUntilPrompt = 1.0;
  int usesUntilPrompt = 10;
  int significantEventsUntilPrompt = -1;  // -1: not used
  double timeBeforeReminding = 2.0;       // days
  bool debug = false;                     // debug: prompt at every chance
};

class RatingPrompt : public os::Service<RatingPrompt> {
 public:
  void configure(const RatingPromptConfiguration& configuration);
  const RatingPromptConfiguration& configuration() const { return configuration_; }
  // A launch and a return to the foreground each count as a use.
  void appLaunched(bool canPromptForRating);
  void appEnteredForeground(bool canPromptForRating);

  // The decision alone, with "now" in seconds since the epoch (tests pass their own clock).
  bool shouldPrompt(double now) const;

 private:
  friend os::Service<RatingPrompt>;
  RatingPrompt() = default;
  void countUse(bool canPromptForRating);
  RatingPromptConfiguration configuration_;
};

}  // namespace services
