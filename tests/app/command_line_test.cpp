// The zorpa binary's command line before anything starts: --help, bundle folders that are not a baked bundle,
// refused with one line and exit status 1 before a window opens, a window asked for with no display, and the
// libraries loaded at start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "os/files.h"
#include "os/paths.h"
#include "support/child_process.h"

namespace {

int exitStatus(const testing_support::ChildEnd& end) { return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1; }

}  // namespace

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutputAndExitsZero) {
  const auto errors = os::Paths::dataDir() / "help-errors.txt";
  const testing_support::ChildEnd help =
      testing_support::runCommand("'" + std::string(ZORPA_BINARY) + "' --help 2>'" + errors.string() + "'");
  ASSERT_TRUE(help.started);
  EXPECT_EQ(exitStatus(help), 0) << help.output;
  EXPECT_EQ(help.output.rfind("usage: zorpa ", 0), 0u) << help.output;
  for (const char* option : {"--device NAME", "--bundle DIR", "--fixed-dt SECONDS", "--screenshot-at N:FILE.png"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << " is explained\n" << help.output;
  EXPECT_EQ(os::readFile(errors).value_or("?"), "");
}

TEST(CommandLine, AFolderThatIsNotABakedBundleStopsWithOneLine) {
  const auto data = os::Paths::dataDir() / "not_a_bundle";
  const auto empty = os::Paths::dataDir() / "empty";
  std::filesystem::create_directories(empty);
  struct Case {
    std::filesystem::path folder;
    std::string why;
  } cases[] = {
      {empty, "it has no manifest.txt"},
      // The bundle's sources hold data files but nothing baked.
      {ZORPA_RESOURCES_DIR, "it has no manifest.txt"},
  };
  for (const Case& c : cases) {
    const testing_support::ChildEnd end =
        testing_support::runCommand("'" + std::string(ZORPA_BINARY) + "' --headless --frames 1 --data-dir '" +
                                    data.string() + "' --bundle '" + c.folder.string() + "' 2>&1");
    ASSERT_TRUE(end.started);
    EXPECT_EQ(exitStatus(end), 1) << c.folder << ": " << end.output;
    EXPECT_EQ(end.output, "zorpa: the bundle folder \"" + c.folder.string() +
                              "\" (--bundle) is not a baked bundle: " + c.why + "\n");
  }
}

// Without a display SDL would quietly draw off screen, and the game would play on where nobody sees it.
TEST(CommandLine, AWindowWithNoDisplayToShowItStopsWithOneLine) {
  const auto data = os::Paths::dataDir() / "no_display";
  const testing_support::ChildEnd end = testing_support::runCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR timeout 120 '" + std::string(ZORPA_BINARY) +
      "' --data-dir '" + data.string() + "' --bundle '" + ZORPA_BUNDLE_DIR + "' 2>&1");
  ASSERT_TRUE(end.started);
  EXPECT_EQ(exitStatus(end), 1) << end.output;
  EXPECT_NE(end.output.find("#Error: cannot open a window: no display could be reached (DISPLAY=unset)\n"),
            std::string::npos)
      << end.output;
}

// The sound decoder's and the web client's libraries pull in more than a hundred others; the game loads them when
// it first decodes music or sends a request, so a launch does not wait for them.
TEST(CommandLine, TheGameStartsWithoutTheSoundDecoderAndWebLibraries) {
  // The dynamic linker lists what it loads at start and stops there (what ldd does).
  const testing_support::ChildEnd end =
      testing_support::runCommand("env LD_TRACE_LOADED_OBJECTS=1 '" + std::string(ZORPA_BINARY) + "' 2>&1");
  ASSERT_TRUE(end.started);
  EXPECT_EQ(exitStatus(end), 0) << end.output;
  EXPECT_NE(end.output.find("libSDL2"), std::string::npos) << end.output;
  for (const char* library : {"libavformat", "libavcodec", "libswresample", "libcurl"})
    EXPECT_EQ(end.output.find(library), std::string::npos) << library << " is loaded at start:\n" << end.output;
}
