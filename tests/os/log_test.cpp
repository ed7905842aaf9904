// A failure that repeats is logged once, then counted; the count comes out at exit.
#include "os/log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/log_capture.h"

TEST(LogOnce, EachDistinctLineIsLoggedOnceAndItsRepeatsCounted) {
  // Counts left by earlier tests are flushed here, so they do not mix into this test's lines.
  os::logRepeatCounts();  // whatever earlier tests left
  testing_support::LogCapture log;
  for (int frame = 0; frame < 50; ++frame) {
    // frame % 2 alternates between cloud00 and cloud01, so each line is requested 25 times over
    // the 50 frames.
    os::logfOnce("#Error: no sprite frame named cloud%02d", frame % 2);
  }
  os::log("an ordinary line");
  os::log("an ordinary line");
  // log, unlike logOnce, writes every repeat.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"#Error: no sprite frame named cloud00", "#Error: no sprite frame named cloud01",
                                      "an ordinary line", "an ordinary line"}));
  log.clear();
  // Each line was logged once and then skipped 24 times, so its count reads 24 more.
  os::logRepeatCounts();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: no sprite frame named cloud00 (repeated 24 more times)",
                                                   "#Error: no sprite frame named cloud01 (repeated 24 more times)"}));
  log.clear();
  os::logRepeatCounts();
  EXPECT_TRUE(log.lines().empty()) << "counts are logged once";
  // Once the counts are logged, a line seen before is treated as new and logged again.
  os::logOnce("#Error: no sprite frame named cloud00");
  EXPECT_EQ(log.lines().size(), 1u) << "after the counts, a line is new again";
  // This clears the count of the line just logged, so later tests start from nothing.
  os::logRepeatCounts();
}

TEST(LogOnce, TheCountsComeOutWhenTheProcessExits) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's stderr now feeds the pipe, and with the sink reset its lines are expected to
    // arrive there.
    dup2(pipeEnds[1], STDERR_FILENO);
    os::setLogSink({});
    // Nine requests give one line and 8 repeats.
    for (int i = 0; i < 9; ++i) os::logOnce("#Error: cannot write analytics to /nowhere");
    // std::exit runs the process's exit handlers, which is where the repeat count is written out.
    std::exit(0);
  }
  // The parent closes its copy of the write end, so read returns 0 once the child exits instead of
  // blocking forever.
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(output,
            "#Error: cannot write analytics to /nowhere\n"
            "#Error: cannot write analytics to /nowhere (repeated 8 more times)\n");
}
