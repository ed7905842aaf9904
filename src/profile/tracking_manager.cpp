/*
 * Connects the tracking service to Game Center. Sign-in state follows an authentication observer
 * registered at construction and removed at destruction, and scores go straight to Game Center.
 * Achievement reports change values in the asset manager's shared catalogue before reporting a
 * percentage. The report calls and the per-identifier increase all pass through raiseMatching with
 * a matching rule and a raising rule. increaseAchievementType runs its own loop, which does not
 * report achievements that are already achieved.
 */
#include "profile/tracking_manager.h"

#include <chrono>
#include <limits>

#include "data/asset_manager.h"
#include "os/log.h"
#include "os/settings.h"
#include "services/http.h"

namespace profile {

namespace {

double secondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Progress that keeps growing past its requirement stops at the largest value instead of wrapping around.
int32_t saturatingAdd(int32_t value, int32_t increment) {
  int32_t sum;
  // On overflow the result is clamped by the sign of the increment; for example INT32_MAX - 1 plus
  // 5 gives INT32_MAX.
  if (!__builtin_add_overflow(value, increment, &sum)) return sum;
  return increment > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace

// The shared instance uses the process-wide Game Center and the wall clock.
TrackingManager::TrackingManager() : TrackingManager(services::GameCenter::instance(), secondsSince1970) {}

TrackingManager::TrackingManager(services::GameCenter& gameCenter, Clock clock)
    : gameCenter_(gameCenter), clock_(std::move(clock)), _gameCenterAvailable(isGameCenterAvailable()) {
  // No observer is registered when Game Center is unavailable, so authenticationObserver_ stays 0
  // and the destructor removes nothing.
  if (_gameCenterAvailable)
    authenticationObserver_ = gameCenter_.addAuthenticationObserver([this] { authenticationChanged(); });

  // The address is a deployment setting; it may carry credentials, so it is never logged.
  const std::string service = os::Settings::value("newsletter_url");
  if (!service.empty()) {
    newsletterEndpoint_ = services::serviceEndpoint(service, kNewsletterPath);
    if (!newsletterEndpoint_) os::log("#Error: the setting newsletter_url is not a web address");
  }
}

TrackingManager::~TrackingManager() {
  if (authenticationObserver_) gameCenter_.removeAuthenticationObserver(authenticationObserver_);
}

bool TrackingManager::isGameCenterAvailable() const { return gameCenter_.isAvailable(); }

void TrackingManager::authenticateLocalUser() {
  // Skipped when Game Center is unavailable or the player is already signed in.
  if (!_gameCenterAvailable || gameCenter_.isAuthenticated()) return;
  gameCenter_.setAuthenticateHandler(
      [this](std::shared_ptr<services::SignInView> view, const std::optional<std::string>& error) {
        // A sign-in view is presented only when one came without an error; every other outcome
        // falls through to checkLocalPlayer.
        if (view && !error) view->present();
        else checkLocalPlayer();
      });
}

bool TrackingManager::isPlayerLoggedInToGameCenter() const { return gameCenter_.isAuthenticated(); }

// A sign-in that failed or was declined leaves the game playing without Game Center; nothing more to do.
void TrackingManager::checkLocalPlayer() const {
  [[maybe_unused]] const bool signedIn = isPlayerLoggedInToGameCenter();
}

void TrackingManager::authenticationChanged() { _gameCenteruserAuthenticated = gameCenter_.isAuthenticated(); }

void TrackingManager::reportScore(int64_t score, const std::string& leaderboardID) {
  gameCenter_.reportScore(leaderboardID, score, 0, nullptr);
}

float TrackingManager::percentComplete(int32_t value, int32_t requirement) {
  // For example 3 of 4 gives 75, 5 of 4 gives 125 and is capped to 100, and 3 of 0 gives infinity,
  // which also caps to 100.
  float p = static_cast<float>(value) / static_cast<float>(requirement) * 100.0f;
  if (p < 0) p = 0;
  // An undefined quotient (0 / 0) fails this test too and reports 100.
  return p < 100 ? p : 100;
}

void TrackingManager::raiseMatching(const std::function<bool(const data::Achievement&)>& matches,
                                    const std::function<void(data::Achievement&)>& raise) {
  // While signed out, no value changes and nothing is reported.
  if (!isPlayerLoggedInToGameCenter()) return;
  for (const auto& [key, achievement] : data::AssetManager::instance().achievements()) {
    if (!achievement || !matches(*achievement)) continue;
    raise(*achievement);
    // achieved is set here and never cleared, and the percentage is reported on every matching
    // call, even for achievements already achieved.
    if (achievement->value >= achievement->requirement) achievement->achieved = true;
    reportAchievementIdentifierPercentComplete(achievement->identifier,
                                               percentComplete(achievement->value, achievement->requirement));
  }
}

void TrackingManager::reportAchievementIdentifier(const std::string& identifier, int32_t amountComplete) {
  raiseMatching([&](const data::Achievement& a) { return a.identifier == identifier; },
                [&](data::Achievement& a) { a.value = std::max(a.value, amountComplete); });
}

void TrackingManager::reportAchievementType(data::AchievementType type, int32_t amountComplete) {
  raiseMatching([&](const data::Achievement& a) { return a.type == type; },
                [&](data::Achievement& a) { a.value = std::max(a.value, amountComplete); });
}

void TrackingManager::increaseAchievementIdentifier(const std::string& identifier, int32_t value) {
  raiseMatching([&](const data::Achievement& a) { return a.identifier == identifier; },
                [&](data::Achievement& a) { a.value = saturatingAdd(a.value, value); });
}

// Unlike raiseMatching, the value still grows after achievement, but an achieved entry is not
// reported again; the crossing itself reports exactly 100.
void TrackingManager::increaseAchievementType(data::AchievementType type, int32_t value) {
  if (!isPlayerLoggedInToGameCenter()) return;
  for (const auto& [key, achievement] : data::AssetManager::instance().achievements()) {
    if (!achievement || achievement->type != type) continue;
    achievement->value = saturatingAdd(achievement->value, value);
    if (achievement->achieved) continue;
    if (achievement->value >= achievement->requirement) {
      achievement->achieved = true;
      reportAchievementIdentifierPercentComplete(achievement->identifier, 100);
    } else {
      reportAchievementIdentifierPercentComplete(achievement->identifier,
                                                 percentComplete(achievement->value, achievement->requirement));
    }
  }
}

void TrackingManager::reportAchievementIdentifierPercentComplete(const std::string& identifier, float percentComplete) {
  if (!isPlayerLoggedInToGameCenter()) return;
  // One achievement per report, with the completion banner shown.
  gameCenter_.reportAchievements({{identifier, percentComplete, /*showsCompletionBanner=*/true}},
                                 [](const std::optional<std::string>& error) {
                                   if (error) os::logf("Error in reporting achievements: %s", error->c_str());
                                 });
}

}  // namespace profile
