// Runs the real shell headless: a GLES2 context on the offscreen driver, the frame loop, scripted touches,
// screenshots and the lifecycle calls.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "os/paths.h"
#include "shell/shell.h"

namespace {

// Records the lifecycle calls, each frame's step, and each touch as "frame:phase:x,y/id". The
// frame callback clears the screen blue before frame 2 and red from frame 2 on.
struct RecordingDelegate : shell::ApplicationDelegate {
  std::vector<std::string> events;
  bool didFinishLaunching() override {
    events.push_back("launch");
    auto& shell = shell::Shell::instance();
    // Both callbacks are installed in didFinishLaunching, so they are in place before frame 0
    // runs.
    shell.setFrameCallback([this, &shell](double dt) {
      dts.push_back(dt);
      // Frame 2 and later are red, so the screenshots tell frames apart.
      const bool red = shell.framesRun() >= 2;
      glClearColor(red ? 1.0f : 0.0f, 0.0f, red ? 0.0f : 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    });
    // The phase is logged as its integer value; the expected log reads Began, Moved and Ended as
    // 0, 1 and 2.
    shell.setTouchHandler([this](shell::TouchPhase phase, const std::vector<shell::Touch>& touches) {
      for (const auto& t : touches)
        touchLog.push_back(std::to_string(shell::Shell::instance().framesRun()) + ":" +
                           std::to_string(static_cast<int>(phase)) + ":" + std::to_string(static_cast<int>(t.x)) + "," +
                           std::to_string(static_cast<int>(t.y)) + "/" + std::to_string(t.id));
    });
    return true;
  }
  void willResignActive() override { events.push_back("resign"); }
  void didBecomeActive() override { events.push_back("active"); }
  void willTerminate() override { events.push_back("terminate"); }
  std::vector<double> dts;
  std::vector<std::string> touchLog;
};

}  // namespace

TEST(ShellRun, HeadlessRunPlaysTheScriptTakesScreenshotsAndEndsCleanly) {
  const auto dir = os::Paths::dataDir();
  shell::ShellOptions options;
  options.device = *os::deviceProfileNamed("phone");
  options.headless = true;
  options.fixedDt = 0.02;
  options.frames = 4;
  // Each entry is {frame, phase, x, y, id}, and the log shows each one delivered during the frame
  // it names.
  options.touchScript = {{1, shell::TouchPhase::Began, 100, 200, 1},
                         {2, shell::TouchPhase::Moved, 110, 210, 1},
                         {3, shell::TouchPhase::Ended, 120, 220, 1}};
  // Frame 0 is still blue and frame 3 is red, so the two files can be told apart by colour.
  options.screenshots = {{0, dir / "first.png"}, {3, dir / "last.png"}};

  RecordingDelegate delegate;
  ASSERT_EQ(shell::Shell::instance().run(options, delegate), 0);

  // Frames add nothing to events, so only launch, active, and then resign before terminate at the
  // end appear.
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"launch", "active", "resign", "terminate"}));
  // With fixedDt set, every one of the four steps is exactly 0.02.
  EXPECT_EQ(delegate.dts, (std::vector<double>{0.02, 0.02, 0.02, 0.02}));
  EXPECT_EQ(delegate.touchLog, (std::vector<std::string>{"1:0:100,200/1", "2:1:110,210/1", "3:2:120,220/1"}));

  struct Expect {
    const char* file;
    unsigned char r, b;
  } shots[] = {{"first.png", 0, 255}, {"last.png", 255, 0}};
  for (const Expect& shot : shots) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, so pixels[0] and pixels[2] are the
    // red and blue of the first pixel.
    unsigned char* pixels = stbi_load((dir / shot.file).c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << shot.file;
    // 320x480 is the phone profile's framebuffer as the shell saves it.
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(pixels[0], shot.r) << shot.file;
    EXPECT_EQ(pixels[2], shot.b) << shot.file;
    stbi_image_free(pixels);
  }
}
