// A child process saves the profile over and over and is killed (SIGKILL) at many different moments; after each
// kill the package on disk must decode to a whole profile: the last one the child reported saved (old) or the one
// it was saving (new). A second child does the same with every other file the game writes while it runs: the
// user defaults (with the rating prompt's counts), the Game Center store, the analytics log, shares and mail
// drafts. The parent stays single-threaded so that forking it is safe.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "data/asset_manager.h"
#include "os/files.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "os/user_defaults.h"
#include "profile/game_manager.h"
#include "profile_test_support.h"
#include "services/analytics.h"
#include "services/game_center.h"
#include "services/mail_draft.h"
#include "services/rating_prompt.h"
#include "services/sharing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 200;

const data::Achievement& deflectAchievement() {
  return *data::AssetManager::instance().achievements().at("zorpa_test_deflect");
}

std::vector<std::shared_ptr<profile::ScoreItem>> scoresOf(int32_t n) {
  std::vector<std::shared_ptr<profile::ScoreItem>> scores;
  for (int32_t k = 0; k < 5; ++k) {
    auto item = std::make_shared<profile::ScoreItem>();
    item->score = n * 10 - k;
    item->date = archive::Date(std::chrono::nanoseconds(1700000000000000000LL + n * 1000LL + k));
    scores.push_back(item);
  }
  return scores;
}

// Profile number n: every field and the progress of an achievement derive from n, so a decoded profile shows
// whether it is whole.
void fillProfile(profile::Player& player, int32_t n) {
  player.longestCombo = n;
  player.level = n;
  player.currentTip = n % 7;
  player.runBefore = n % 2 == 1;
  player.userName = "Player " + std::to_string(n);
  player.highScores = scoresOf(n);
  profile_test::setProgress("zorpa_test_deflect", n, n % 3 == 0, n % 5 == 0);
}

bool isProfile(const profile::Player& player, int32_t n) {
  const data::Achievement& deflect = deflectAchievement();
  if (deflect.value != n || deflect.achieved != (n % 3 == 0) || deflect.shown != (n % 5 == 0)) return false;
  if (player.longestCombo != n || player.level != n || player.currentTip != n % 7 || player.runBefore != (n % 2 == 1) ||
      player.userName != "Player " + std::to_string(n))
    return false;
  const auto expected = scoresOf(n);
  if (player.highScores.size() != expected.size()) return false;
  for (size_t k = 0; k < expected.size(); ++k)
    if (!player.highScores[k]->isEqual(*expected[k])) return false;
  return true;
}

std::shared_ptr<profile::SaveObject> saveOnDisk(const fs::path& package) {
  profile_test::setProgress("zorpa_test_deflect", -1, false, false);  // decoding must write it
  return profile_test::decodedSave(os::readFile(package / "data.data").value_or(""));
}

// The profile number on disk, or -1 when the package does not hold a whole profile.
int32_t profileOnDisk(const fs::path& package) {
  const auto saved = saveOnDisk(package);
  if (!saved || !saved->player || !isProfile(*saved->player, saved->player->longestCombo)) return -1;
  return saved->player->longestCombo;
}

// For a failure message: every file in the Documents folder with its size, and the fields of the profile on disk.
std::string whatIsOnDisk(const fs::path& package) {
  std::ostringstream out;
  std::error_code ec;
  const fs::path documents = package.parent_path();
  for (const auto& item : fs::recursive_directory_iterator(documents, ec)) {
    out << "\n  " << fs::relative(item.path(), documents).string();
    if (item.is_regular_file(ec)) out << " (" << item.file_size(ec) << " bytes)";
  }
  const auto saved = saveOnDisk(package);
  if (!saved || !saved->player) return out.str() + "\n  data.data holds no profile";
  const profile::Player& player = *saved->player;
  const data::Achievement& deflect = deflectAchievement();
  out << "\n  its profile: combo " << player.longestCombo << ", level " << player.level << ", tip " << player.currentTip
      << ", run before " << player.runBefore << ", name \"" << player.userName.value_or("") << "\", "
      << player.highScores.size() << " high scores (best "
      << (player.highScores.empty() ? -1 : player.highScores[0]->score) << "), deflect progress " << deflect.value
      << (deflect.achieved ? " achieved" : "") << (deflect.shown ? " shown" : "");
  return out.str();
}

// The child: loads the profile like a start of the game, then saves numbers first+1, first+2, ... reporting each
// once its save has been written and read back. Never returns.
[[noreturn]] void saveForever(int report, int32_t first) {
  profile::GameManager& game = profile::GameManager::instance();
  game.setupNewGame();
  game.loadGame(profile::GameManager::kProfileName);
  profile_test::settle();
  if (!isProfile(*game.localPlayer(), first)) {
    std::fprintf(stderr, "the child loaded a profile with combo %d, not whole profile %d\n",
                 game.localPlayer()->longestCombo, first);
    ::_exit(3);
  }
  for (int32_t n = first + 1;; ++n) {
    fillProfile(*game.localPlayer(), n);
    game.saveGame(profile::GameManager::kProfileName);
    profile_test::settle();
    if (game.localPlayer()->longestCombo != n) {
      std::fprintf(stderr, "the child saved profile %d and has %d\n", n, game.localPlayer()->longestCombo);
      ::_exit(4);
    }
    if (::write(report, &n, sizeof n) != sizeof n) ::_exit(5);
  }
}

// Runs `work(report, first)` in a child process and kills it (SIGKILL) after a pause picked by the kill's number
// (a prime step scatters the moments over `spread` microseconds); answers the numbers the child reported. The
// pause counts from the child's start, or from its first report: that one meets the child writing however slowly
// a loaded machine lets it start.
enum class PauseFrom { Start, FirstReport };
std::vector<int32_t> reportsUntilKilled(void (*work)(int report, int32_t first), int32_t first, int kill, int spread,
                                        PauseFrom pauseFrom = PauseFrom::Start) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    work(fds[1], first);
  }
  ::close(fds[1]);
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    ::close(fds[0]);
    return {};
  }
  std::vector<int32_t> reports;
  int32_t n = 0;
  if (pauseFrom == PauseFrom::FirstReport) {
    pollfd firstReport{fds[0], POLLIN, 0};
    const int ready = ::poll(&firstReport, 1, 120000);
    if (ready == 1 && ::read(fds[0], &n, sizeof n) == sizeof n) reports.push_back(n);
    EXPECT_FALSE(reports.empty()) << (ready == 0 ? "the child reported nothing within two minutes"
                                                 : "the child ended before its first report");
  }
  std::this_thread::sleep_for(std::chrono::microseconds((kill * 7919) % spread));
  ::kill(child, SIGKILL);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL) << "the child died of " << ::strsignal(WTERMSIG(status));
  } else {
    ADD_FAILURE() << "the child stopped by itself with code " << WEXITSTATUS(status);
  }
  while (::read(fds[0], &n, sizeof n) == sizeof n) reports.push_back(n);
  ::close(fds[0]);
  return reports;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewProfileWhole) {
  const fs::path package = profile_test::freshDocuments();
  profile_test::loadFixtureCatalogue();
  profile::Player start;
  fillProfile(start, 0);
  ASSERT_TRUE(os::writeFileAtomically(package / "data.data",
                                      profile_test::archivedSave(std::make_shared<profile::Player>(start))));
  int oldProfiles = 0;
  int newProfiles = 0;
  int savesReported = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int32_t before = profileOnDisk(package);
    ASSERT_GE(before, 0) << "before kill " << kill << ", on disk:" << whatIsOnDisk(package);
    // Kill moments spread over the child's start, its load and many saves (every other one counted from its first
    // save, so that some kills meet a save in flight on a machine of any speed).
    const std::vector<int32_t> reports =
        reportsUntilKilled(saveForever, before, kill, 200000, kill % 2 ? PauseFrom::FirstReport : PauseFrom::Start);
    const int32_t reported = reports.empty() ? before : reports.back();
    savesReported += static_cast<int>(reports.size());

    const int32_t after = profileOnDisk(package);
    SCOPED_TRACE("kill " + std::to_string(kill));
    ASSERT_TRUE(after == reported || after == reported + 1)
        << "on disk " << after << ", last reported saved " << reported << " (" << reports.size()
        << " reports this kill, " << before << " before it):" << whatIsOnDisk(package);
    (after == reported ? oldProfiles : newProfiles) += 1;
  }
  std::printf("crash safety: %d kills, %d left the old profile, %d the new one; %d saves completed in all\n", kKills,
              oldProfiles, newProfiles, savesReported);
  RecordProperty("kills", kKills);
  RecordProperty("old", oldProfiles);
  RecordProperty("new", newProfiles);
  // Some kills must have met a save in flight, or the test would prove nothing.
  EXPECT_GT(newProfiles, 0);
}

// ---- every other file the game writes ----

constexpr int kFileKills = 150;
constexpr const char* kCounter = "kill_test";

fs::path dataFile(const char* name) { return os::Paths::dataDir() / name; }

std::optional<nlohmann::json> jsonIn(const fs::path& file) {
  auto parsed = nlohmann::json::parse(os::readFile(file).value_or(""), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// The number the child last wrote into the user defaults and the Game Center store; -1 when either file is not
// whole.
int32_t counterIn(const char* file) {
  const auto json = jsonIn(dataFile(file));
  if (!json || !json->is_object()) return -1;
  if (std::string(file) == "defaults.json") return json->value(kCounter, -1);
  const auto board = json->value("leaderboards", nlohmann::json::object()).value(kCounter, nlohmann::json::array());
  return board.size() == 1 ? board[0].value("value", -1) : -1;
}

// The child: writes number first+1, first+2, ... into every file, reporting each once all of them are written.
[[noreturn]] void writeEveryFileForever(int report, int32_t first) {
  os::UserDefaults& defaults = os::UserDefaults::instance();
  services::GameCenterOptions options;
  options.store = dataFile("gamecenter.json");
  services::GameCenter center(options);
  center.setAuthenticateHandler([](auto, const auto&) {});
  os::MainQueue::instance().drain();
  services::ShareItem picture;
  picture.width = picture.height = 8;
  picture.pixels.assign(8 * 8 * 4, 0x7f);
  picture.title = "Zorpa";
  for (int32_t n = first + 1;; ++n) {
    defaults.setInteger(kCounter, n);
    services::RatingPrompt::instance().appEnteredForeground(false);
    center.reportScore(kCounter, n, 0, nullptr);
    center.reportAchievements({{kCounter, static_cast<double>(n % 100), false}}, nullptr);
    center.waitUntilSaved();
    services::Analytics::instance().logEvent(kCounter, {{"n", std::to_string(n)}});
    if (n % 5 == 0) {
      picture.text = "Score " + std::to_string(n);
      if (!services::Sharing::instance().share(picture)) ::_exit(3);
      if (services::saveMailDraft({"support@zorpa.invalid"}, "Kill " + std::to_string(n)) !=
          services::MailComposeResultSaved)
        ::_exit(4);
    }
    if (::write(report, &n, sizeof n) != sizeof n) ::_exit(5);
  }
}

// The analytics log: each line whole JSON with the child's number, except lines a kill cut short (`cut`, by
// index), which may only be the last line of a kill. Answers the numbers logged.
std::set<int32_t> loggedNumbers(std::set<size_t>& cut) {
  const std::string text = os::readFile(dataFile("analytics.jsonl")).value_or("");
  std::set<int32_t> numbers;
  size_t index = 0;
  for (size_t start = 0; start < text.size(); ++index) {
    size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    start = end + 1;
    if (!line.is_discarded() && ended) {
      numbers.insert(std::stoi(line["parameters"]["n"].get<std::string>()));
      continue;
    }
    if (start < text.size() && !cut.contains(index)) ADD_FAILURE() << "line " << index << " of the log is broken";
    cut.insert(index);  // the last line, cut by this kill
  }
  return numbers;
}

// Shares (a picture and its note) and mail drafts: each file whole. Hidden names are the temporary files of writes
// a kill cut short, which nothing reads.
bool isHidden(const fs::path& path) { return path.filename().string().starts_with("."); }

void expectWholeSharesAndDrafts() {
  const std::string pngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(services::Sharing::sharesFolder(), ec)) {
    if (isHidden(item.path())) continue;
    const std::string bytes = os::readFile(item.path()).value_or("");
    if (item.path().extension() == ".png") {
      EXPECT_TRUE(bytes.starts_with("\x89PNG") && bytes.ends_with(pngEnd)) << item.path();
    } else {
      EXPECT_TRUE(bytes.starts_with("Zorpa\nScore ") && bytes.ends_with("\n")) << item.path();
    }
  }
  for (const auto& item : fs::directory_iterator(services::draftsFolder(), ec)) {
    if (isHidden(item.path())) continue;
    const std::string bytes = os::readFile(item.path()).value_or("");
    EXPECT_TRUE(bytes.starts_with("To: support@zorpa.invalid\r\nSubject: Kill ") && bytes.ends_with("\r\n\r\n"))
        << item.path();
  }
}

TEST(CrashSafety, AKilledGameLeavesEveryFileItWritesWhole) {
  ASSERT_TRUE(os::writeFileAtomically(dataFile("defaults.json"), R"({"kill_test": 0})"));
  ASSERT_TRUE(os::writeFileAtomically(
      dataFile("gamecenter.json"),
      R"({"version":1,"achievements":{},"leaderboards":{"kill_test":[{"alias":"Local Player","value":0,"context":0,"date":0.0}]}})"));
  // A log whose last line an earlier kill cut short: the lines after it must still come whole.
  ASSERT_TRUE(os::writeFileAtomically(dataFile("analytics.jsonl"), R"({"kind":"event","name":"kill_te)"));
  std::set<size_t> cut{0};
  int32_t reported = 0;
  int newerThanReported = 0;  // kills that met a round of writes under way
  for (int kill = 0; kill < kFileKills; ++kill) {
    // Every other kill counts from the first round written, so kills meet writes however slowly the child starts.
    const std::vector<int32_t> reports = reportsUntilKilled(writeEveryFileForever, reported, kill, 100000,
                                                            kill % 2 ? PauseFrom::FirstReport : PauseFrom::Start);
    if (!reports.empty()) reported = reports.back();

    SCOPED_TRACE("kill " + std::to_string(kill) + ", last reported " + std::to_string(reported));
    for (const char* file : {"defaults.json", "gamecenter.json"}) {
      const int32_t written = counterIn(file);
      ASSERT_TRUE(written == reported || written == reported + 1) << file << " holds " << written;
      if (written == reported + 1) ++newerThanReported;
    }
    const std::set<int32_t> logged = loggedNumbers(cut);
    for (int32_t number = 1; number <= reported; ++number) ASSERT_TRUE(logged.contains(number)) << number;
    expectWholeSharesAndDrafts();
  }
  // Nothing was ever found damaged and set aside.
  for (const auto& item : fs::recursive_directory_iterator(os::Paths::dataDir()))
    EXPECT_EQ(item.path().filename().string().find(".damaged-"), std::string::npos) << item.path();
  std::printf(
      "crash safety of every file: %d kills, %d rounds of writes completed, %d files found newer than the "
      "last round reported, %zu log lines cut\n",
      kFileKills, reported, newerThanReported, cut.size());
  // Some kills must have met writes in flight, or the test would prove nothing.
  EXPECT_GT(newerThanReported, 0);
}

}  // namespace
