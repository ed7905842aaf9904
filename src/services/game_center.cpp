/*
 * Keeps the local player's sign-in state, best scores and achievement progress in memory under one
 * mutex. They are loaded once from the JSON store at construction and written back through a
 * background operation queue. Public methods change the Impl's maps under the lock, then schedule
 * a save, and post completions and banners or call observers and the handler once the lock is
 * released. Sign-in starts on the main queue when a handler is installed: it either signs in
 * directly or gives the handler a LocalSignInView, whose answer calls signIn or cancelSignIn.
 * Posted tasks hold a weak pointer to the Impl and do nothing once it is gone.
 */
#include "services/game_center.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "os/files.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "os/paths.h"
#include "os/settings.h"
#include "services/alert_center.h"

namespace services {
namespace {

// Written as the store's "version" field; read does not look at it.
constexpr int kStoreVersion = 1;
// Some achievements and one best score a leaderboard: kilobytes. Anything far larger is not ours.
constexpr uint64_t kMaximumStoreSize = 1u << 20;

// Scores and contexts are whole numbers: a real such as 1e20 has no integer value to give, so it marks the store
// damaged like any other wrong type.
template <typename Integer>
Integer wholeNumber(const nlohmann::json& value) {
  // type_error derives from nlohmann::json::exception, so load's catch treats this throw the same
  // way as a missing key.
  if (!value.is_number_integer()) throw nlohmann::json::type_error::create(302, "not a whole number", &value);
  return value.get<Integer>();
}

double secondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Lets a test supply a fixed clock. Reports date their entries by calling options.clock, so it
// must never be empty.
GameCenterOptions withClock(GameCenterOptions options) {
  if (!options.clock) options.clock = secondsSince1970;
  return options;
}

// Best first; of equal scores the earlier one leads.
bool ranksBefore(const LeaderboardEntry& a, const LeaderboardEntry& b) {
  // For example, 50 at date 10, 70 at date 20 and 50 at date 5 sort as 70, then 50 at date 5, then
  // 50 at date 10.
  return a.value != b.value ? a.value > b.value : a.date < b.date;
}

}  // namespace

// Each setting falls back to the struct's default when it is not set.
GameCenterOptions GameCenterOptions::fromSettings() {
  GameCenterOptions options;
  options.store = os::Paths::dataDir() / "gamecenter.json";
  options.available = os::Settings::flag("game_center_available", true);
  options.signedInByDefault = os::Settings::flag("game_center_signed_in", true);
  options.alias = os::Settings::value("game_center_player", options.alias);
  return options;
}

// enable_shared_from_this lets startSignIn give the sign-in view a weak pointer, so an answer that
// comes after the service is destroyed does nothing. load runs in the constructor before any other
// thread can reach the Impl, so it fills the maps without the mutex.
struct GameCenter::Impl : std::enable_shared_from_this<Impl> {
  explicit Impl(GameCenterOptions o) : options(withClock(std::move(o))) { load(); }

  void load();
  // Throws nlohmann::json::exception when the store lacks something or holds a wrong type.
  void read(const nlohmann::json& store);
  nlohmann::json storeContent() const;
  void scheduleSave();

  void startSignIn();
  void signIn();
  void cancelSignIn();
  void callHandler(std::shared_ptr<SignInView> view, const std::optional<std::string>& error);
  void notifyObservers();
  std::optional<std::string> reportRefusal() const;

  const GameCenterOptions options;
  mutable std::mutex mutex;
  bool authenticated = false;
  AuthenticateHandler handler;
  // Tokens come from nextObserverToken and are not reused. The map calls observers in token order,
  // which is the order they were added.
  std::map<int, std::function<void()>> observers;
  int nextObserverToken = 1;
  std::function<void(const std::string&)> bannerPresenter;
  std::map<std::string, AchievementProgress> achievements;
  std::map<std::string, std::vector<LeaderboardEntry>> leaderboards;  // unordered within; sorted when read
  // True while a write is queued that has not yet taken its snapshot; later changes are carried by
  // that same write.
  bool savePending = false;
  // The store is there but could not be read: reports stay in memory.
  bool storeUnreadable = false;
  // Declared last, so it finishes its writes while everything they read still exists.
  os::OperationQueue writer;
};

namespace {

// Asks through an alert; the answer is true when the player chose to sign in.
class LocalSignInView : public SignInView {
 public:
  LocalSignInView(std::string alias, std::function<void(bool signIn)> answer)
      : alias_(std::move(alias)), answer_(std::move(answer)) {}

  void present() override {
    Alert alert;
    alert.title = "Game Center";
    alert.message = "Sign in as " + alias_ + "?";
    alert.buttons = {"Not Now", "Sign In"};
    // "Sign In" is button 1, so "Not Now" and any other dismissal answer false. The alert captures
    // its own copy of the answer, so it does not depend on the view staying alive.
    alert.onDismiss = [answer = answer_](int button, const std::string&) { answer(button == 1); };
    AlertCenter::instance().show(std::move(alert));
  }

 private:
  std::string alias_;
  std::function<void(bool signIn)> answer_;
};

}  // namespace

// Ends one of three ways. A store that parses fills the maps. A store that fails to parse, has the
// wrong shape or reads as damaged is moved aside. Any other read error leaves the file in place
// and sets storeUnreadable, except when the file simply does not exist.
void GameCenter::Impl::load() {
  os::removeLeftoverTemporaries(options.store);
  std::error_code error;
  const std::optional<std::string> text = os::readFile(options.store, kMaximumStoreSize, error);
  std::string damage;
  if (text) {
    try {
      // read can throw after it has filled part of the maps; that is why both maps are cleared
      // before moving the file aside.
      read(nlohmann::json::parse(*text));
      return;
    } catch (const nlohmann::json::exception&) {
      damage = "not a store";
    }
  } else if (os::isDamaged(error)) {
    damage = error.message();
  } else {
    // A store that is there but cannot be read may hold good scores: it is neither moved nor written over.
    storeUnreadable = error != std::errc::no_such_file_or_directory;
    if (storeUnreadable)
      os::logf(
          "#Error: the Game Center store %s cannot be read (%s); starting empty, and the store is left as it is "
          "and not written while the game runs",
          options.store.c_str(), error.message().c_str());
    return;
  }
  // Half a store would be saved over the whole one; keep the file and start empty instead.
  achievements.clear();
  leaderboards.clear();
  // Because storeUnreadable stays false here, the next report writes a fresh store in place of the
  // one moved aside.
  auto aside = os::moveAside(options.store);
  os::logf("#Error: the Game Center store %s is damaged (%s); moved to %s and starting empty", options.store.c_str(),
           damage.c_str(), aside ? aside->c_str() : "(could not move)");
}

void GameCenter::Impl::read(const nlohmann::json& store) {
  // at() throws when a key is missing, and items() yields each achievement's identifier as its
  // key.
  for (const auto& [identifier, entry] : store.at("achievements").items()) {
    AchievementProgress progress;
    progress.identifier = identifier;
    progress.percentComplete = entry.at("percentComplete").get<double>();
    progress.lastReported = entry.at("lastReported").get<double>();
    achievements[identifier] = progress;
  }
  for (const auto& [leaderboardID, entries] : store.at("leaderboards").items()) {
    // operator[] creates the board even when its array is empty, so an empty leaderboard survives
    // the next save.
    auto& board = leaderboards[leaderboardID];
    for (const auto& item : entries) {
      LeaderboardEntry entry;
      entry.alias = item.at("alias").get<std::string>();
      entry.value = wholeNumber<int64_t>(item.at("value"));
      entry.context = wholeNumber<uint64_t>(item.at("context"));
      entry.date = item.at("date").get<double>();
      // Entries keep their file order with rank 0; ranks are computed only when leaderboard()
      // sorts a copy.
      board.push_back(entry);
    }
  }
}

// Rebuilds the whole document from the maps, without ranks; callers hold the mutex.
nlohmann::json GameCenter::Impl::storeContent() const {
  nlohmann::json store = {{"version", kStoreVersion},
                          {"achievements", nlohmann::json::object()},
                          {"leaderboards", nlohmann::json::object()}};
  for (const auto& [identifier, progress] : achievements)
    store["achievements"][identifier] = {{"percentComplete", progress.percentComplete},
                                         {"lastReported", progress.lastReported}};
  for (const auto& [leaderboardID, board] : leaderboards) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : board)
      entries.push_back(
          {{"alias", entry.alias}, {"value", entry.value}, {"context", entry.context}, {"date", entry.date}});
    store["leaderboards"][leaderboardID] = std::move(entries);
  }
  return store;
}

// Called with the mutex held. One write covers every change made before it starts.
void GameCenter::Impl::scheduleSave() {
  if (savePending || storeUnreadable) return;
  savePending = true;
  writer.addOperation([this] {
    std::string bytes;
    {
      std::lock_guard lock(mutex);
      // savePending is cleared in the same locked step that takes the snapshot. A change made
      // after the snapshot therefore queues a new write instead of being lost.
      savePending = false;
      // dump(2) indents with two spaces.
      bytes = storeContent().dump(2);
    }
    // A failure is logged there, naming the store and why, and collapsed when the next writes fail alike.
    os::writeFileAtomically(options.store, bytes);
  });
}

void GameCenter::Impl::startSignIn() {
  if (!options.available) return callHandler(nullptr, "Game Center is not available");
  bool signedIn;
  {
    std::lock_guard lock(mutex);
    signedIn = authenticated;
  }
  // A player who is already signed in, for example when a second handler is installed, gets
  // success again without a question.
  if (signedIn || options.signedInByDefault) return signIn();
  auto answer = [center = weak_from_this()](bool signIn) {
    auto impl = center.lock();
    if (!impl) return;
    if (signIn) impl->signIn();
    else impl->cancelSignIn();
  };
  callHandler(std::make_shared<LocalSignInView>(options.alias, answer), std::nullopt);
}

void GameCenter::Impl::signIn() {
  bool changed;
  {
    std::lock_guard lock(mutex);
    // changed is true only on the transition, so observers run once per sign-in while the handler
    // is called every time.
    changed = !authenticated;
    authenticated = true;
  }
  if (changed) notifyObservers();
  callHandler(nullptr, std::nullopt);
}

void GameCenter::Impl::cancelSignIn() { callHandler(nullptr, "The local player did not sign in"); }

void GameCenter::Impl::callHandler(std::shared_ptr<SignInView> view, const std::optional<std::string>& error) {
  // The handler is copied under the lock and called outside it. A handler that calls back into
  // GameCenter therefore does not block on the non-recursive mutex.
  AuthenticateHandler current;
  {
    std::lock_guard lock(mutex);
    current = handler;
  }
  if (current) current(std::move(view), error);
}

void GameCenter::Impl::notifyObservers() {
  // Observers run from a snapshot, so one may add or remove observers while it runs. An observer
  // removed meanwhile can still be called once from a snapshot already taken.
  std::vector<std::function<void()>> current;
  {
    std::lock_guard lock(mutex);
    for (const auto& [token, observer] : observers) current.push_back(observer);
  }
  for (const auto& observer : current) observer();
}

// Called with the mutex held.
std::optional<std::string> GameCenter::Impl::reportRefusal() const {
  // Unavailability is reported ahead of being signed out.
  if (!options.available) return "Game Center is not available";
  if (!authenticated) return "The local player is not signed in";
  return std::nullopt;
}

// Only this settings-based, private constructor registers the wait at exit; services built from
// explicit options do not.
GameCenter::GameCenter() : GameCenter(GameCenterOptions::fromSettings()) {
  // The process's own service is never released: its last writes finish before the process ends.
  std::atexit([] { GameCenter::instance().waitUntilSaved(); });
}

// Impl's constructor loads the store, so constructing a service reads the file on the caller's
// thread.
GameCenter::GameCenter(GameCenterOptions options) : impl_(std::make_shared<Impl>(std::move(options))) {}

GameCenter::~GameCenter() = default;

bool GameCenter::isAvailable() const { return impl_->options.available; }

bool GameCenter::isAuthenticated() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->authenticated;
}

std::string GameCenter::alias() const { return impl_->options.alias; }

void GameCenter::setAuthenticateHandler(AuthenticateHandler handler) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
  }
  // Because the sign-in is posted, it starts on the main queue after this call returns, never
  // inside it.
  os::MainQueue::instance().post([center = std::weak_ptr<Impl>(impl_)] {
    if (auto impl = center.lock()) impl->startSignIn();
  });
}

int GameCenter::addAuthenticationObserver(std::function<void()> observer) {
  std::lock_guard lock(impl_->mutex);
  const int token = impl_->nextObserverToken++;
  impl_->observers[token] = std::move(observer);
  return token;
}

void GameCenter::removeAuthenticationObserver(int token) {
  std::lock_guard lock(impl_->mutex);
  impl_->observers.erase(token);
}

void GameCenter::signOut() {
  bool changed;
  {
    std::lock_guard lock(impl_->mutex);
    changed = impl_->authenticated;
    impl_->authenticated = false;
  }
  // Observers run here, on the thread that called signOut, after the lock is released.
  if (changed) impl_->notifyObservers();
}

void GameCenter::reportScore(const std::string& leaderboardID, int64_t value, uint64_t context, Completion completion) {
  std::optional<std::string> error;
  {
    std::lock_guard lock(impl_->mutex);
    error = impl_->reportRefusal();
    if (!error && leaderboardID.empty()) error = "A score needs a leaderboard";
    if (!error) {
      auto& board = impl_->leaderboards[leaderboardID];
      auto own = std::find_if(board.begin(), board.end(),
                              [&](const LeaderboardEntry& entry) { return entry.alias == impl_->options.alias; });
      // Only a strictly higher score replaces the player's entry. With a best of 120, a report of
      // 120 changes and saves nothing, while 130 replaces the value, context and date.
      if (own == board.end() || value > own->value) {
        // Fields in order: rank 0, alias, value, context, date.
        const LeaderboardEntry best{0, impl_->options.alias, value, context, impl_->options.clock()};
        if (own == board.end()) board.push_back(best);
        else *own = best;
        impl_->scheduleSave();
      }
    }
  }
  // The completion is posted whether or not the report succeeded, carrying a copy of the error.
  if (completion) os::MainQueue::instance().post([completion, error] { completion(error); });
}

void GameCenter::reportAchievements(const std::vector<AchievementReport>& reports, Completion completion) {
  std::optional<std::string> error;
  std::vector<std::string> banners;
  {
    std::lock_guard lock(impl_->mutex);
    error = impl_->reportRefusal();
    // Every identifier is checked before any change is made, and only the first error found is
    // kept.
    for (const auto& report : reports)
      if (!error && report.identifier.empty()) error = "An achievement needs an identifier";
    if (!error) {
      const double now = impl_->options.clock();
      for (const auto& report : reports) {
        // NaN counts as no progress.
        const double percent = std::isnan(report.percentComplete) ? 0 : std::clamp(report.percentComplete, 0.0, 100.0);
        AchievementProgress& progress = impl_->achievements[report.identifier];
        const bool wasCompleted = progress.completed();
        progress.identifier = report.identifier;
        // Progress of 80 followed by a report of 40 stays at 80, but lastReported still moves to
        // now.
        progress.percentComplete = std::max(progress.percentComplete, percent);
        progress.lastReported = now;
        // wasCompleted is read before the update, so only the report that crosses 100 (90 to 100,
        // not 100 to 100) queues a banner.
        if (!wasCompleted && progress.completed() && report.showsCompletionBanner) banners.push_back(report.identifier);
      }
      // A save is scheduled on every accepted report, because lastReported always changes.
      impl_->scheduleSave();
    }
  }
  for (const auto& identifier : banners) {
    // Each banner is its own main-queue task that reads the presenter when it runs, so a presenter
    // installed after the report still shows it.
    os::MainQueue::instance().post([center = std::weak_ptr<Impl>(impl_), identifier] {
      auto impl = center.lock();
      if (!impl) return;
      std::function<void(const std::string&)> presenter;
      {
        std::lock_guard lock(impl->mutex);
        presenter = impl->bannerPresenter;
      }
      if (presenter) presenter(identifier);
    });
  }
  if (completion) os::MainQueue::instance().post([completion, error] { completion(error); });
}

void GameCenter::setCompletionBannerPresenter(std::function<void(const std::string& identifier)> presenter) {
  std::lock_guard lock(impl_->mutex);
  impl_->bannerPresenter = std::move(presenter);
}

// The map is ordered by identifier, so the result is too.
std::vector<AchievementProgress> GameCenter::achievements() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<AchievementProgress> result;
  for (const auto& [identifier, progress] : impl_->achievements) result.push_back(progress);
  return result;
}

std::vector<LeaderboardEntry> GameCenter::leaderboard(const std::string& leaderboardID) const {
  std::vector<LeaderboardEntry> entries;
  {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->leaderboards.find(leaderboardID);
    if (it != impl_->leaderboards.end()) entries = it->second;
  }
  // The copy is sorted outside the lock. Ranks then run from 1 in sorted order, so equal scores
  // get distinct ranks, decided by date.
  std::sort(entries.begin(), entries.end(), ranksBefore);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = static_cast<int>(i) + 1;
  return entries;
}

// Blocks until the writer queue has run every operation already added, including a save scheduled
// by an earlier report.
void GameCenter::waitUntilSaved() const { impl_->writer.waitUntilAllOperationsAreFinished(); }

}  // namespace services
