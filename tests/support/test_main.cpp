// Every test process gets a fresh data folder of its own and a fixed random seed, so tests never touch
// the player's saves and repeat exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "os/leak_checker.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "os/random.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "zorpa-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dataDir = pattern;
  os::Paths::setDataDir(dataDir);
  os::Paths::setBundleDir(ZORPA_TEST_BUNDLE_DIR);
  os::MainQueue::instance().adoptCurrentThreadAsMain();
  os::Random::instance().seed(12345);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  os::checkForLeaksNow();
  return result;
}
