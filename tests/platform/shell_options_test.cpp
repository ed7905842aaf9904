/*
 * Checks how the shell parses its command line into ShellOptions, the touch script format it
 * reads, and letterboxFor, which places the device picture inside a window. Every rejected input
 * must leave a message in error.
 */
#include <gtest/gtest.h>

#include "platform/device_framebuffer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"

using platform::parseShellOptions;

namespace {
std::optional<platform::ShellOptions> parse(std::vector<std::string> args, std::string& error) {
  // parseShellOptions expects the program name first, as in a real argv, so the helper inserts one
  // before the test's arguments.
  args.insert(args.begin(), "zorpa");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parseShellOptions(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

TEST(ShellOptions, DefaultsToTheRetinaTallPhoneInAWindow) {
  std::string error;
  auto options = parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->device.name, "phone-tall");
  EXPECT_EQ(options->device.widthPixels(), 640);
  EXPECT_EQ(options->device.heightPixels(), 1136);
  EXPECT_FALSE(options->headless);
  EXPECT_FALSE(options->frames);
}

TEST(ShellOptions, ReadsEveryOption) {
  const auto script = platform::Paths::dataDir() / "touches.txt";
  // Four lines but only two touches: the comment and the blank line are skipped, and the trailing
  // space after the last y is accepted. Each touch line is frame, phase, x, y.
  ASSERT_TRUE(platform::writeFileAtomically(script, "# tap\n3 began 10 20\n\n4 ended 10.5 20 \n"));
  std::string error;
  auto options = parse({"--device", "tablet-retina", "--headless", "--fixed-dt", "0.016666", "--frames", "90",
                        "--seed", "42", "--touch-script", script.string(), "--screenshot-at", "5:a.png",
                        "--screenshot-at", "89:dir/b.png", "--data-dir", "/tmp/x", "--bundle", "/tmp/y"},
                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->device.tablet);
  EXPECT_EQ(options->device.fileSuffix(), "-ipadhd");
  EXPECT_TRUE(options->headless);
  EXPECT_DOUBLE_EQ(*options->fixedDt, 0.016666);
  EXPECT_EQ(*options->frames, 90);
  EXPECT_EQ(*options->seed, 42u);
  ASSERT_EQ(options->touchScript.size(), 2u);
  EXPECT_EQ(options->touchScript[1].frame, 4);
  EXPECT_EQ(options->touchScript[1].phase, platform::TouchPhase::Ended);
  EXPECT_FLOAT_EQ(options->touchScript[1].x, 10.5f);
  ASSERT_EQ(options->screenshots.size(), 2u);
  EXPECT_EQ(options->screenshots[1].frame, 89);
  EXPECT_EQ(options->screenshots[1].file, "dir/b.png");
  EXPECT_EQ(*options->dataDir, "/tmp/x");
  EXPECT_EQ(*options->bundleDir, "/tmp/y");
}

TEST(ShellOptions, RejectsBadValuesWithAMessage) {
  // Each case fails on its own: an unknown device, zero or non-numeric frames, a negative step, an
  // option without its value, a screenshot lacking its frame or its file, a script that does not
  // exist, and an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--device", "watch"}, {"--frames", "0"},          {"--frames", "ten"},       {"--fixed-dt", "-1"},
      {"--seed"},            {"--screenshot-at", "x.png"}, {"--screenshot-at", "3:"}, {"--touch-script", "/nope"},
      {"--unknown"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(TouchScript, RejectsMalformedLinesWithTheirNumber) {
  std::string error;
  EXPECT_FALSE(platform::parseTouchScript("1 began 1 1\n2 pressed 1 1\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_FALSE(platform::parseTouchScript("x began 1 1\n", error));
  EXPECT_FALSE(platform::parseTouchScript("1 began 1\n", error));
  // An optional fifth field is the touch id, here 2.
  auto ok = platform::parseTouchScript("7 moved 3 4 2\n", error);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)[0].id, 2);
}

TEST(Letterbox, FitsTheDeviceAspectCentred) {
  struct Case {
    int ww, wh;
    platform::Letterbox expected;
  } cases[] = {
      {640, 1136, {0, 0, 640, 1136}},
      {320, 568, {0, 0, 320, 568}},
      {1000, 1136, {180, 0, 640, 1136}},  // wide window: bars left and right
      {640, 2000, {0, 432, 640, 1136}},   // tall window: bars above and below
  };
  // The cases show the picture scaled to fit and centred. A 1000 by 1136 window keeps scale 1 and
  // puts (1000 - 640) / 2 = 180 pixels on each side. A 640 by 2000 window puts (2000 - 1136) / 2 =
  // 432 pixels above.
  for (const Case& c : cases) {
    auto box = platform::letterboxFor(640, 1136, c.ww, c.wh);
    EXPECT_EQ(box.x, c.expected.x) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.y, c.expected.y) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.width, c.expected.width) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.height, c.expected.height) << c.ww << "x" << c.wh;
  }
  // A window of zero size gives a box of zero width instead of a failure.
  EXPECT_EQ(platform::letterboxFor(640, 1136, 0, 0).width, 0);
}
