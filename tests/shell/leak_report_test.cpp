// What the leak checker reports, seen from outside: a child process opens the system libraries and draws. The
// checker stays quiet about the memory that those libraries keep, and still reports a block our own code loses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "os/paths.h"
#include "support/child_process.h"

TEST(LeakReport, SystemLibrariesAreQuietAndALeakOfOursIsReported) {
#ifndef ZORPA_SANITIZE
  GTEST_SKIP() << "no leak checker in this build";
#endif
  const auto outputFile = os::Paths::dataDir() / "child-output.txt";
  const testing_support::ChildEnd clean = testing_support::runChild(LEAKING_CHILD, {"none"}, outputFile);
  ASSERT_TRUE(clean.started) << LEAKING_CHILD;
  EXPECT_TRUE(WIFEXITED(clean.status) && WEXITSTATUS(clean.status) == 0) << clean.status << "\n" << clean.output;
  EXPECT_EQ(clean.output.find("LeakSanitizer"), std::string::npos) << clean.output;

  const testing_support::ChildEnd leaking = testing_support::runChild(LEAKING_CHILD, {"ours"}, outputFile);
  EXPECT_TRUE(WIFEXITED(leaking.status) && WEXITSTATUS(leaking.status) != 0) << leaking.status;
  EXPECT_NE(leaking.output.find("Direct leak of 128 byte(s) in 1 object(s)"), std::string::npos) << leaking.output;
  EXPECT_NE(leaking.output.find("leakOnPurpose"), std::string::npos) << leaking.output;
}
