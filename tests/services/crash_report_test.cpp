// What a crash leaves behind, seen from outside: a child process crashes on purpose. Its line is written to the
// analytics log and the process still ends as it would without us: by the signal, or, in a sanitizer build, with
// the sanitizer's report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "os/paths.h"
#include "support/child_process.h"

namespace {

#ifdef ZORPA_SANITIZE
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

std::string lastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

}  // namespace

TEST(CrashReport, TheCrashLineIsWrittenAndTheProcessEndsAsItWouldWithoutUs) {
  struct Case {
    const char* how;
    int signal;
    const char* name;
    bool sanitizerReports;  // the sanitizer handles the signal itself: a report, then exit status 1
  } cases[] = {
      {"fault", SIGSEGV, "SIGSEGV", true},
      {"sent-segv", SIGSEGV, "SIGSEGV", true},
      {"abort", SIGABRT, "SIGABRT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::filesystem::path dataDir = os::Paths::dataDir() / (std::string("crash-") + c.how);
    std::filesystem::create_directories(dataDir);
    const testing_support::ChildEnd end =
        testing_support::runChild(CRASHING_CHILD, {c.how, dataDir.string()}, dataDir / "child-output.txt");
    ASSERT_TRUE(end.started) << CRASHING_CHILD;

    const auto line = nlohmann::json::parse(lastLine(dataDir / "analytics.jsonl"), nullptr, false);
    EXPECT_EQ(line, (nlohmann::json{{"kind", "crash"}, {"signal", c.signal}, {"name", c.name}})) << end.output;
    if (kSanitizerBuild && c.sanitizerReports) {
      EXPECT_NE(end.output.find("ERROR: AddressSanitizer: SEGV"), std::string::npos) << end.output;
      EXPECT_NE(end.output.find("crashing_child.cpp"), std::string::npos) << "the report's stack\n" << end.output;
      EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) != 0) << end.status;
    } else {
      ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << "\n" << end.output;
      EXPECT_EQ(WTERMSIG(end.status), c.signal);
    }
  }
}
