// The leak check, run in a child process while its threads hold thread-local blocks of a library loaded at run
// time (as the GL driver's and the sound library's are): the check completes and finds nothing, also when some
// blocks begin just past a page boundary, whose range the sanitizer once misread and then crashed scanning.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "os/paths.h"
#include "support/child_process.h"

TEST(LeakCheck, CompletesWhileThreadsHoldBlocksOfALibraryLoadedAtRunTime) {
#ifndef ZORPA_SANITIZE
  GTEST_SKIP() << "no leak checker in this build";
#endif
  const testing_support::ChildEnd child =
      testing_support::runChild(DYNAMIC_TLS_CHILD, {THREAD_BLOCK_LIBRARY}, os::Paths::dataDir() / "child-output.txt");
  ASSERT_TRUE(child.started) << DYNAMIC_TLS_CHILD;
  EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status << "\n" << child.output;
  EXPECT_EQ(child.output.find("LeakSanitizer"), std::string::npos) << child.output;
  // The case that crashed is there: otherwise this test would prove nothing.
  const std::string count = "blocks just past a page boundary: ";
  const size_t at = child.output.find(count);
  ASSERT_NE(at, std::string::npos) << child.output;
  EXPECT_GT(std::stoi(child.output.substr(at + count.size())), 0) << child.output;
}
