// Screenshots the shell cannot take while it runs: files that cannot be written once the run is under way (the
// paths are not resolved first, as if they changed after start-up) and a frame that never comes because the run
// ends early. Each is one log line and the run ends with status 1. A process of its own, since a shell runs once
// per process.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "os/files.h"
#include "os/paths.h"
#include "shell/shell.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Draws a blue frame and ends the run after the frame named, as closing the window does.
struct QuittingDelegate : shell::ApplicationDelegate {
  int lastFrame = 0;
  bool didFinishLaunching() override {
    auto& shell = shell::Shell::instance();
    shell.setFrameCallback([this, &shell](double) {
      glClearColor(0, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      if (shell.framesRun() == lastFrame) shell.requestQuit();
    });
    return true;
  }
};

// Ends the test program after a minute: opening a FIFO to write would wait for a reader for ever.
struct HangGuard {
  HangGuard() { ::alarm(60); }
  ~HangGuard() { ::alarm(0); }
};

}  // namespace

TEST(ShellScreenshots, EachOneNotTakenIsOneLineAndTheRunFails) {
  const fs::path folder = os::Paths::dataDir() / "screenshot_failures";
  fs::remove_all(folder);
  fs::create_directories(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  ASSERT_TRUE(os::writeFileAtomically(folder / "file", "a file, not a folder"));
  ASSERT_TRUE(os::writeFileAtomically(folder / "old.png", "an older screenshot"));
  // A device through a link of our own: were it replaced, only the link would be.
  fs::create_symlink("/dev/null", folder / "device");

  const struct {
    shell::Screenshot shot;
    std::string line;  // empty: taken
  } cases[] = {
      {{1, folder / "old.png"}, ""},
      {{1, folder / "new/new.png"}, ""},
      {{1, folder / "fifo"},
       "#Error: cannot write the screenshot " + (folder / "fifo").string() + ": not a regular file"},
      {{2, folder / "folder"},
       "#Error: cannot write the screenshot " + (folder / "folder").string() + ": not a regular file"},
      {{2, folder / "device"},
       "#Error: cannot write the screenshot " + (folder / "device").string() + ": not a regular file"},
      {{2, folder / "file/a.png"},
       "#Error: cannot write the screenshot " + (folder / "file/a.png").string() + ": Not a directory"},
      {{3, folder / "late.png"},
       "#Error: the screenshot " + (folder / "late.png").string() +
           " of frame 3 was not taken: the run ended after 3 "
           "frames"},
      {{9, folder / "later.png"},
       "#Error: the screenshot " + (folder / "later.png").string() +
           " of frame 9 was not taken: the run ended after 3 "
           "frames"},
  };
  shell::ShellOptions options;
  options.device = *os::deviceProfileNamed("phone");
  options.headless = true;
  options.fixedDt = 0.02;
  options.frames = 10;
  for (const auto& c : cases) options.screenshots.push_back(c.shot);
  QuittingDelegate delegate;
  delegate.lastFrame = 2;

  testing_support::LogCapture log;
  int status = 0;
  {
    HangGuard guard;
    status = shell::Shell::instance().run(options, delegate);
  }
  EXPECT_EQ(status, 1);

  std::vector<std::string> errors;
  for (const std::string& line : log.lines())
    if (line.starts_with("#Error")) errors.push_back(line);
  std::vector<std::string> expected;
  for (const auto& c : cases)
    if (!c.line.empty()) expected.push_back(c.line);
  EXPECT_EQ(errors, expected);

  for (const auto& c : cases) {
    if (!c.line.empty()) continue;
    const std::string png = os::readFile(c.shot.file).value_or("");
    EXPECT_EQ(png.compare(0, 4, "\x89PNG"), 0) << c.shot.file << " is a whole picture";
  }
  // What stood at the paths is still there, and nothing was left beside it.
  EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
  EXPECT_TRUE(fs::is_symlink(folder / "device"));
  EXPECT_EQ(os::readFile(folder / "file").value_or(""), "a file, not a folder");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"device", "fifo", "file", "folder", "new", "old.png"}));
}
