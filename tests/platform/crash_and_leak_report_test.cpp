// What a crash and a leak leave behind, seen from outside: a child process misbehaves on purpose.
// A crash writes its line to the analytics log and still ends as it would without us: by the signal, or, in a
// sanitizer build, with the sanitizer's report. The leak checker stays quiet about the memory that the system
// libraries keep, and still reports a block that our own code loses.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/paths.h"

extern char** environ;

namespace {

#ifdef ZORPA_SANITIZE
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

struct ChildEnd {
  int status = 0;
  std::string output;  // stdout and stderr
};

ChildEnd runChild(std::vector<std::string> arguments) {
  const std::filesystem::path outputFile = platform::Paths::dataDir() / "child-output.txt";
  arguments.insert(arguments.begin(), MISBEHAVING_CHILD);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  ChildEnd end;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << MISBEHAVING_CHILD;
  if (spawned != 0) return end;
  EXPECT_EQ(::waitpid(pid, &end.status, 0), pid);
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  end.output = text.str();
  return end;
}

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
    const std::filesystem::path dataDir = platform::Paths::dataDir() / (std::string("crash-") + c.how);
    std::filesystem::create_directories(dataDir);
    const ChildEnd end = runChild({"crash", c.how, dataDir.string()});

    const auto line = nlohmann::json::parse(lastLine(dataDir / "analytics.jsonl"), nullptr, false);
    EXPECT_EQ(line, (nlohmann::json{{"kind", "crash"}, {"signal", c.signal}, {"name", c.name}})) << end.output;
    if (kSanitizerBuild && c.sanitizerReports) {
      EXPECT_NE(end.output.find("ERROR: AddressSanitizer: SEGV"), std::string::npos) << end.output;
      EXPECT_NE(end.output.find("misbehaving_child.cpp"), std::string::npos) << "the report's stack\n" << end.output;
      EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) != 0) << end.status;
    } else {
      ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << "\n" << end.output;
      EXPECT_EQ(WTERMSIG(end.status), c.signal);
    }
  }
}

TEST(LeakReport, SystemLibrariesAreQuietAndALeakOfOursIsReported) {
  if (!kSanitizerBuild) GTEST_SKIP() << "no leak checker in this build";
  const ChildEnd clean = runChild({"leak", "none"});
  EXPECT_TRUE(WIFEXITED(clean.status) && WEXITSTATUS(clean.status) == 0) << clean.status << "\n" << clean.output;
  EXPECT_EQ(clean.output.find("LeakSanitizer"), std::string::npos) << clean.output;

  const ChildEnd leaking = runChild({"leak", "ours"});
  EXPECT_TRUE(WIFEXITED(leaking.status) && WEXITSTATUS(leaking.status) != 0) << leaking.status;
  EXPECT_NE(leaking.output.find("Direct leak of 128 byte(s) in 1 object(s)"), std::string::npos) << leaking.output;
  EXPECT_NE(leaking.output.find("leakOnPurpose"), std::string::npos) << leaking.output;
}
