// A child process saves the profile over and over and is killed (SIGKILL) at many different moments; after each
// kill the package on disk must decode to a whole profile: the last one the child reported saved (old) or the one
// it was saving (new). The parent stays single-threaded so that forking it is safe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "data/asset_manager.h"
#include "platform/files.h"
#include "profile/game_manager.h"
#include "profile_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 200;

const Achievement& deflectAchievement() { return *AssetManager::instance().achievements().at("zorpa_test_deflect"); }

std::vector<std::shared_ptr<ScoreItem>> scoresOf(int32_t n) {
  std::vector<std::shared_ptr<ScoreItem>> scores;
  for (int32_t k = 0; k < 5; ++k) {
    auto item = std::make_shared<ScoreItem>();
    item->score = n * 10 - k;
    item->date = platform::Date(std::chrono::nanoseconds(1700000000000000000LL + n * 1000LL + k));
    scores.push_back(item);
  }
  return scores;
}

// Profile number n: every field and the progress of an achievement derive from n, so a decoded profile shows
// whether it is whole.
void fillProfile(Player& player, int32_t n) {
  player.longestCombo = n;
  player.level = n;
  player.currentTip = n % 7;
  player.runBefore = n % 2 == 1;
  player.userName = "Player " + std::to_string(n);
  player.highScores = scoresOf(n);
  profile_test::setProgress("zorpa_test_deflect", n, n % 3 == 0, n % 5 == 0);
}

bool isProfile(const Player& player, int32_t n) {
  const Achievement& deflect = deflectAchievement();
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

// The profile number on disk, or -1 when the package does not hold a whole profile.
int32_t profileOnDisk(const fs::path& package) {
  profile_test::setProgress("zorpa_test_deflect", -1, false, false);  // decoding must write it
  auto saved = profile_test::decodedSave(platform::readFile(package / "data.data").value_or(""));
  if (!saved || !saved->player || !isProfile(*saved->player, saved->player->longestCombo)) return -1;
  return saved->player->longestCombo;
}

// The child: loads the profile like a start of the game, then saves numbers first+1, first+2, ... reporting each
// once its save has been written and read back. Never returns.
[[noreturn]] void saveForever(int report, int32_t first) {
  GameManager& game = GameManager::instance();
  game.setupNewGame();
  game.loadGame(GameManager::kProfileName);
  profile_test::settle();
  if (!isProfile(*game.localPlayer(), first)) ::_exit(3);
  for (int32_t n = first + 1;; ++n) {
    fillProfile(*game.localPlayer(), n);
    game.saveGame(GameManager::kProfileName);
    profile_test::settle();
    if (game.localPlayer()->longestCombo != n) ::_exit(4);
    if (::write(report, &n, sizeof n) != sizeof n) ::_exit(5);
  }
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewProfileWhole) {
  const fs::path package = profile_test::freshDocuments();
  profile_test::loadFixtureCatalogue();
  Player start;
  fillProfile(start, 0);
  ASSERT_TRUE(platform::writeFileAtomically(package / "data.data",
                                            profile_test::archivedSave(std::make_shared<Player>(start))));
  int oldProfiles = 0;
  int newProfiles = 0;
  int savesReported = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int32_t before = profileOnDisk(package);
    ASSERT_GE(before, 0);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      saveForever(fds[1], before);
    }
    ::close(fds[1]);
    // Kill moments spread over the child's start, its load and many saves (a prime step scatters the phase).
    std::this_thread::sleep_for(std::chrono::microseconds((kill * 7919) % 200000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with code " << WEXITSTATUS(status);

    int32_t reported = before;
    int32_t n = 0;
    while (::read(fds[0], &n, sizeof n) == sizeof n) {
      reported = n;
      ++savesReported;
    }
    ::close(fds[0]);

    const int32_t after = profileOnDisk(package);
    SCOPED_TRACE("kill " + std::to_string(kill));
    ASSERT_TRUE(after == reported || after == reported + 1)
        << "on disk " << after << ", last reported saved " << reported;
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

}  // namespace
