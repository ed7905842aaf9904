#pragma once
// The Game Center and tracking service. It signs the local player in, reports leaderboard scores, and turns the
// game layer's achievement counts into progress on the shared achievements of the catalogue: values change only
// while the player is signed in (a report made while signed out is dropped, not kept for later), an achievement
// is marked achieved once its value reaches its requirement, and its percentage is reported to Game Center.
// The same service measures play time and sends the newsletter sign-up.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/achievement.h"
#include "os/service.h"
#include "services/game_center.h"

namespace profile {

class TrackingManager : public os::Service<TrackingManager> {
 public:
  using Clock = std::function<double()>;  // seconds since 1 January 1970

  static constexpr int kEmailRequestTag = 101;
  static constexpr const char* kNewsletterPath = "/emails.php";

  // A service apart from the shared one (tests): over its own Game Center and clock.
  TrackingManager(services::GameCenter& gameCenter, Clock clock);
  ~TrackingManager();

  // Game Center can be used here; asked once, at creation, and kept in gameCenterAvailable().
  bool isGameCenterAvailable() const;
  bool gameCenterAvailable() const { return _gameCenterAvailable; }
  // Follows the local player's signed-in state as it changes.
  bool gameCenterUserAuthenticated() const { return _gameCenteruserAuthenticated; }

  // Starts the sign-in; when the player has to confirm, the sign-in view is presented. Any thread.
  void authenticateLocalUser();
  // The local player's signed-in state, read anew at every call.
  bool isPlayerLoggedInToGameCenter() const;
  // Reads whether the local player is signed in after a sign-in attempt, and leaves it at that.
  void checkLocalPlayer() const;
  void authenticationChanged();

  // Reported whether or not the player is signed in; the outcome is ignored.
  void reportScore(int64_t score, const std::string& leaderboardID);
  // Sent while the player is signed in, whatever the identifier; Game Center's refusal is logged.
  void reportAchievementIdentifierPercentComplete(const std::string& identifier, float percentComplete);
  // Raise the value of the matching catalogue achievements to the amount (never lower it).
  void reportAchievementIdentifier(const std::string& identifier, int32_t amountComplete);
  void reportAchievementType(data::AchievementType type, int32_t amountComplete);
  // Add the value to the matching catalogue achievements' values.
  void increaseAchievementIdentifier(const std::string& identifier, int32_t value);
  void increaseAchievementType(data::AchievementType type, int32_t value);

  // The percentage of value out of requirement in 32-bit float arithmetic: 0 when negative, at most 100, and 100
  // when undefined (a requirement of 0).
  static float percentComplete(int32_t value, int32_t requirement);

  // Play time: the application's activations and resignations, as a running average of the periods' lengths.
  void playingStarted();
  void playingEnded();
  void addPlayTime(double time);
  double lastPlayed() const;
  std::vector<double> playTimes() const;
  double averagePlayTime() const;

  // The newsletter sign-up: an alert asks for an e-mail address; confirmed, it is sent as a PUT to the path
  // "/emails.php" of the web service named by the setting "newsletter_url" (https unless it says otherwise).
  void showEmailRequest();
  // The alert's answer: the OK button (index 1) of the e-mail request sends the typed text.
  void alertView(int tag, int buttonIndex, const std::string& text);
  // The answer to the last newsletter request that got one. Main thread.
  std::string responseData() const { return *_responseData; }

 private:
  friend os::Service<TrackingManager>;
  TrackingManager();  // initUniqueInstance

  // The report by amount and the increase by identifier: each matching achievement's value is changed, marked
  // achieved at its requirement and reported.
  void raiseMatching(const std::function<bool(const data::Achievement&)>& matches,
                     const std::function<void(data::Achievement&)>& raise);

  services::GameCenter& gameCenter_;
  const Clock clock_;
  std::optional<std::string> newsletterEndpoint_;
  int authenticationObserver_ = 0;

  mutable std::mutex playTimeMutex_;
  double _lastPlayed = 0;
  std::vector<double> _playTimes;
  double _averagePlayTime = 0;
  // Shared with the requests still running, which may answer after the service that sent them is gone.
  std::shared_ptr<std::string> _responseData = std::make_shared<std::string>();
  const bool _gameCenterAvailable;
  std::atomic<bool> _gameCenteruserAuthenticated = false;
};

}  // namespace profile
