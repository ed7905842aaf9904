#pragma once
// The local Game Center: one local player, leaderboard scores and achievement percentages kept in the JSON store
// "gamecenter.json" in the data folder. Reports change memory at once and reach the disk in the background,
// atomically; a damaged store is moved aside and the service starts empty; a store that cannot be read is left as
// it is and never written, and the reports then stay in memory.
//
// Sign-in starts when a game installs its authenticate handler. The handler runs on the main queue, possibly
// several times: with a sign-in view when the player has to confirm (the game presents it), otherwise with no view
// and either no error (signed in) or the reason sign-in failed. By default the local player is signed in without
// a question; the setting "game_center_signed_in" off makes the sign-in ask first, "game_center_available" off
// makes the service unavailable, and "game_center_player" names the player ("Local Player").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/service.h"

namespace services {

struct GameCenterOptions {
  std::filesystem::path store;
  bool available = true;
  bool signedInByDefault = true;
  std::string alias = "Local Player";
  // The dates of reports, in seconds since 1970; the system clock unless a test sets its own.
  std::function<double()> clock;

  // The data folder's store and the settings above.
  static GameCenterOptions fromSettings();
};

// What the game shows when the player has to confirm the sign-in: an alert asking to sign in as the local player.
class SignInView {
 public:
  virtual ~SignInView() = default;
  virtual void present() = 0;
};

struct AchievementReport {
  std::string identifier;
  double percentComplete = 0;
  bool showsCompletionBanner = false;
};

struct AchievementProgress {
  std::string identifier;
  double percentComplete = 0;  // the highest reported, 0 to 100
  double lastReported = 0;     // seconds since 1970
  bool completed() const { return percentComplete >= 100; }
};

struct LeaderboardEntry {
  int rank = 0;  // 1 for the best
  std::string alias;
  int64_t value = 0;
  uint64_t context = 0;
  double date = 0;  // seconds since 1970
};

class GameCenter : public os::Service<GameCenter> {
 public:
  using AuthenticateHandler =
      std::function<void(std::shared_ptr<SignInView> view, const std::optional<std::string>& error)>;
  // Every report's outcome: nothing, or why it failed. Runs on the main queue.
  using Completion = std::function<void(const std::optional<std::string>& error)>;

  // A service apart from the shared one (tests): over its own store.
  explicit GameCenter(GameCenterOptions options);
  ~GameCenter();

  bool isAvailable() const;
  bool isAuthenticated() const;
  std::string alias() const;

  // Installing the handler starts the sign-in; a later one replaces it.
  void setAuthenticateHandler(AuthenticateHandler handler);
  // Observers of the signed-in state run on the main thread after each change. The token removes one.
  int addAuthenticationObserver(std::function<void()> observer);
  void removeAuthenticationObserver(int token);
  void signOut();

  // The player's best score per leaderboard is kept; a report fails while the player is signed out.
  void reportScore(const std::string& leaderboardID, int64_t value, uint64_t context, Completion completion);
  // Percentages only grow; a report that first completes an achievement shows its banner when it asks for one.
  // A list that holds an achievement without an identifier fails whole and changes nothing.
  void reportAchievements(const std::vector<AchievementReport>& reports, Completion completion);
  // Shows the completion banner of an achievement (the game's overlay); without one, banners are not shown.
  void setCompletionBannerPresenter(std::function<void(const std::string& identifier)> presenter);

  // The data of the achievement and leaderboard screens.
  std::vector<AchievementProgress> achievements() const;                              // by identifier
  std::vector<LeaderboardEntry> leaderboard(const std::string& leaderboardID) const;  // best first

  // Waits until every change so far is on disk.
  void waitUntilSaved() const;

 private:
  friend os::Service<GameCenter>;
  GameCenter();
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace services
