/*
 * Tests the shell's command-line parsing, the touch-script format, the letterbox and
 * initial-window-size sums, and the step that resolves the parsed paths against the working folder
 * and the environment. Parsing and resolution are separate calls: parseShellOptions only reads the
 * words, and resolveShellPaths, called on its result, checks what stands at each path, makes
 * missing folders and reads the touch script. The path tests run inside a fixture that builds a
 * small tree of folders, makes it the working folder and clears the two environment variables, so
 * relative paths and environment cases start the same way each time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "os/files.h"
#include "os/paths.h"
#include "shell/device_framebuffer.h"
#include "shell/shell.h"
#include "shell/window_size.h"

using shell::parseShellOptions;

namespace {
// The vector is taken by value and "zorpa" is inserted first because the argv pointers point into
// these strings. Inserting after taking them could reallocate and leave them dangling. The
// pointers only need to live for this one call.
std::optional<shell::ShellOptions> parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "zorpa");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parseShellOptions(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

// With no options the device is phone-tall at 640x1136 pixels, the run is windowed, and frames
// stays empty, meaning no frame limit.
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
  const auto script = os::Paths::dataDir() / "touches.txt";
  // The script holds a comment, a blank line and a trailing space. The parse itself only keeps the
  // path: the PathOptions cases show that even a missing script parses, and its lines are read at
  // resolution.
  ASSERT_TRUE(os::writeFileAtomically(script, "# tap\n3 began 10 20\n\n4 ended 10.5 20 \n"));
  std::string error;
  auto options = parse({"--device", "tablet-retina", "--headless", "--fixed-dt", "0.016666", "--frames", "90", "--seed",
                        "42", "--touch-script", script.string(), "--screenshot-at", "5:a.png", "--screenshot-at",
                        "89:dir/b.png", "--data-dir", "/tmp/x", "--bundle", "/tmp/y"},
                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->device.tablet);
  EXPECT_EQ(options->device.fileSuffix(), "-ipadhd");
  EXPECT_TRUE(options->headless);
  EXPECT_DOUBLE_EQ(*options->fixedDt, 0.016666);
  EXPECT_EQ(*options->frames, 90);
  EXPECT_EQ(*options->seed, 42u);
  EXPECT_EQ(*options->touchScriptFile, script);
  ASSERT_EQ(options->screenshots.size(), 2u);
  // "89:dir/b.png" splits at the colon into frame 89 and a file kept as written, still relative
  // until resolution.
  EXPECT_EQ(options->screenshots[1].frame, 89);
  EXPECT_EQ(options->screenshots[1].file, "dir/b.png");
  // The data and bundle folders are stored as given. Nothing checks /tmp/x or /tmp/y at this
  // stage.
  EXPECT_EQ(*options->dataDir, "/tmp/x");
  EXPECT_EQ(*options->bundleDir, "/tmp/y");
}

TEST(ShellOptions, RejectsBadValuesWithAMessage) {
  // Each case must fail with a message: an unknown device, zero or non-numeric frames, a negative
  // step, an option missing its value, a screenshot with no frame or no file, and an unknown flag.
  const std::vector<std::vector<std::string>> bad = {
      {"--device", "watch"},        {"--frames", "0"},         {"--frames", "ten"}, {"--fixed-dt", "-1"}, {"--seed"},
      {"--screenshot-at", "x.png"}, {"--screenshot-at", "3:"}, {"--touch-script"},  {"--unknown"},
  };
  for (const auto& args : bad) {
    std::string error;
    // args[0] labels the failing case in the test output.
    EXPECT_FALSE(parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

// --help wins wherever it stands: after a valid option and even before an unknown flag, parsing
// succeeds with help set instead of failing.
TEST(ShellOptions, HelpAsksForTheUsageWhateverFollows) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--device", "tablet", "--help", "--unknown"}}) {
    std::string error;
    auto options = parse(args, error);
    ASSERT_TRUE(options) << args[0] << ": " << error;
    EXPECT_TRUE(options->help) << args[0];
  }
  std::string error;
  // The result is dereferenced directly, so this relies on "--device tablet" parsing.
  EXPECT_FALSE(parse({"--device", "tablet"}, error)->help);
}

// A line is "frame phase x y", with an optional fifth field giving the touch id. An unknown phase,
// a non-numeric frame or a missing y each fails, and the message names the line. The same error
// string is reused across calls without being cleared.
TEST(TouchScript, RejectsMalformedLinesWithTheirNumber) {
  std::string error;
  EXPECT_FALSE(shell::parseTouchScript("1 began 1 1\n2 pressed 1 1\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_FALSE(shell::parseTouchScript("x began 1 1\n", error));
  EXPECT_FALSE(shell::parseTouchScript("1 began 1\n", error));
  auto ok = shell::parseTouchScript("7 moved 3 4 2\n", error);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)[0].id, 2);
}

// For a 640x1136 device in a 1000x1136 window, the height limits the scale to 1, so the box is 640
// wide and x = (1000 - 640) / 2 = 180. In a 640x2000 window, the width limits it, giving y = (2000
// - 1136) / 2 = 432. A 320x568 window gets the device at half scale with no bars.
TEST(Letterbox, FitsTheDeviceAspectCentred) {
  struct Case {
    int ww, wh;
    shell::Letterbox expected;
  } cases[] = {
      {640, 1136, {0, 0, 640, 1136}},
      {320, 568, {0, 0, 320, 568}},
      {1000, 1136, {180, 0, 640, 1136}},  // wide window: bars left and right
      {640, 2000, {0, 432, 640, 1136}},   // tall window: bars above and below
  };
  for (const Case& c : cases) {
    auto box = shell::letterboxFor(640, 1136, c.ww, c.wh);
    EXPECT_EQ(box.x, c.expected.x) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.y, c.expected.y) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.width, c.expected.width) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.height, c.expected.height) << c.ww << "x" << c.wh;
  }
  // A zero-sized window yields a zero-width box.
  EXPECT_EQ(shell::letterboxFor(640, 1136, 0, 0).width, 0);
}

namespace {

// A folder with a bundle folder, folders that are not whole bundles, a touch script and a plain file, as the
// working folder for the duration.
class PathOptions : public ::testing::Test {
 protected:
  // "bundle" is whole: its manifest starts with the header line and names only XML/data.xml, which
  // exists. "half" names Atlases/layers.plist, which is absent. "foreign" lacks the header line.
  // "empty" has no manifest at all. "pipe" is a FIFO for the not-a-regular-file cases.
  void SetUp() override {
    root_ = os::Paths::dataDir() / "path_options";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "empty");
    for (const char* folder : {"bundle", "half", "foreign"}) {
      std::filesystem::create_directories(root_ / folder / "XML");
      ASSERT_TRUE(os::writeFileAtomically(root_ / folder / "XML/data.xml", "<data/>"));
    }
    ASSERT_TRUE(os::writeFileAtomically(root_ / "bundle/manifest.txt", "zorpa bundle 1\nXML/data.xml\n"));
    ASSERT_TRUE(
        os::writeFileAtomically(root_ / "half/manifest.txt", "zorpa bundle 1\nXML/data.xml\nAtlases/layers.plist\n"));
    ASSERT_TRUE(os::writeFileAtomically(root_ / "foreign/manifest.txt", "XML/data.xml\n"));
    ASSERT_TRUE(os::writeFileAtomically(root_ / "touches.txt", "3 began 10 20\n4 ended 10 20\n"));
    ASSERT_TRUE(os::writeFileAtomically(root_ / "file.txt", "not a folder"));
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    // The old working folder is kept so TearDown can restore it. Otherwise the tests that follow
    // would run from inside this tree.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    // Clearing both variables keeps the runner's own environment from supplying a bundle or data
    // folder to the cases.
    unsetenv("ZORPA_BUNDLE_DIR");
    unsetenv("ZORPA_DATA_DIR");
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    unsetenv("ZORPA_BUNDLE_DIR");
    unsetenv("ZORPA_DATA_DIR");
  }
  std::filesystem::path root_, previous_;
};

}  // namespace

TEST_F(PathOptions, ResolvesEachPathOnceOrNamesTheOneThatCannotServe) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<const char*, std::string>> environment;
    std::string error;  // empty: resolves
  };
  const std::string absoluteBundle = (root_ / "bundle").string();
  // A successful case may name folders that do not exist yet, such as data/new or shots/new. The
  // screenshot frame is checked against --frames in either order: frame 3 with four frames passes,
  // frame 4 fails.
  const Case cases[] = {
      {{"--bundle", "bundle"}, {}, ""},
      {{"--bundle", "./bundle/"}, {}, ""},
      {{"--bundle", absoluteBundle}, {}, ""},
      {{}, {{"ZORPA_BUNDLE_DIR", "bundle"}}, ""},
      {{"--bundle", "missing"}, {}, "bundle folder \"missing\" (--bundle) does not exist"},
      {{"--bundle", "file.txt"}, {}, "bundle \"file.txt\" (--bundle) is not a folder"},
      {{}, {{"ZORPA_BUNDLE_DIR", "missing"}}, "(ZORPA_BUNDLE_DIR) does not exist"},
      {{"--bundle", "empty"}, {}, "bundle folder \"empty\" (--bundle) is not a baked bundle: it has no manifest.txt"},
      {{"--bundle", "half"}, {}, "is not a baked bundle: it lacks Atlases/layers.plist, which its manifest.txt names"},
      {{"--bundle", "foreign"}, {}, "is not a baked bundle: its manifest.txt does not begin with \"zorpa bundle 1\""},
      {{}, {{"ZORPA_BUNDLE_DIR", "empty"}}, "(ZORPA_BUNDLE_DIR) is not a baked bundle"},
      {{"--data-dir", "data/new"}, {}, ""},
      {{}, {{"ZORPA_DATA_DIR", "data/other"}}, ""},
      {{"--data-dir", "file.txt"}, {}, "data folder \"file.txt\" (--data-dir) is not a folder"},
      {{"--data-dir", "file.txt/sub"}, {}, "(--data-dir) is not a folder"},
      {{}, {{"ZORPA_DATA_DIR", "file.txt"}}, "(ZORPA_DATA_DIR) is not a folder"},
      {{"--touch-script", "touches.txt"}, {}, ""},
      {{"--touch-script", "missing.txt"}, {}, "touch script \"missing.txt\" (--touch-script) is not a readable file"},
      {{"--touch-script", "bundle"}, {}, "is not a readable file"},
      {{"--touch-script", "file.txt"}, {}, "line 1"},
      {{"--screenshot-at", "3:shots/new/a.png"}, {}, ""},
      {{"--screenshot-at", "3:bundle"}, {}, "screenshot file \"bundle\" (--screenshot-at 3) is a folder"},
      {{"--screenshot-at", "5:file.txt/a.png"}, {}, "(--screenshot-at 5) cannot be written"},
      {{"--screenshot-at", "3:pipe"}, {}, "screenshot file \"pipe\" (--screenshot-at 3) is not a regular file"},
      {{"--screenshot-at", "3:/dev/null"}, {}, "(--screenshot-at 3) is not a regular file"},
      {{"--frames", "4", "--screenshot-at", "3:a.png"}, {}, ""},
      {{"--screenshot-at", "4:a.png", "--frames", "4"},
       {},
       "screenshot \"a.png\" (--screenshot-at 4) would never be taken: --frames 4 draws frames 0 to 3"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& arg : c.args) label += arg + " ";
    for (const auto& [name, value] : c.environment) label += std::string(name) + "=" + value;
    // Both variables are cleared before each case so that one case's environment cannot carry into
    // the next.
    unsetenv("ZORPA_BUNDLE_DIR");
    unsetenv("ZORPA_DATA_DIR");
    for (const auto& [name, value] : c.environment) setenv(name, value.c_str(), 1);
    std::string error;
    auto options = parse(c.args, error);
    // Every case must parse; all of the expected failures come from resolution.
    ASSERT_TRUE(options) << label << error;
    const bool resolved = shell::resolveShellPaths(*options, error);
    if (!c.error.empty()) {
      EXPECT_FALSE(resolved) << label;
      EXPECT_NE(error.find(c.error), std::string::npos) << label << ": " << error;
      // Each failure is a single line.
      EXPECT_EQ(error.find('\n'), std::string::npos) << label << ": one line";
      continue;
    }
    ASSERT_TRUE(resolved) << label << ": " << error;
    // Every path comes out absolute and names what was given, from the working folder.
    ASSERT_TRUE(options->bundleDir && options->dataDir) << label;
    EXPECT_TRUE(options->bundleDir->is_absolute()) << label;
    EXPECT_TRUE(std::filesystem::is_directory(*options->bundleDir)) << label;
    EXPECT_TRUE(options->dataDir->is_absolute()) << label;
    EXPECT_TRUE(std::filesystem::is_directory(*options->dataDir)) << label;
    // The cases that name the bundle spell it as "bundle", "./bundle/", an absolute path or
    // through ZORPA_BUNDLE_DIR. All must come out as the same absolute path, with "./" and the
    // trailing slash gone. When args is empty, environment always has at least one entry.
    if (c.args.empty() ? c.environment[0].first == std::string("ZORPA_BUNDLE_DIR") : c.args[0] == "--bundle") {
      EXPECT_EQ(*options->bundleDir, root_ / "bundle") << label;
    }
    // data/new did not exist before, so the is_directory check above shows that resolution makes
    // the missing data folder.
    if (!c.args.empty() && c.args[0] == "--data-dir") {
      EXPECT_EQ(*options->dataDir, root_ / "data/new");
    }
    // Resolution reads and parses the script: both of its lines come out, the second as an Ended
    // touch at frame 4.
    if (!c.args.empty() && c.args[0] == "--touch-script") {
      EXPECT_EQ(*options->touchScriptFile, root_ / "touches.txt");
      ASSERT_EQ(options->touchScript.size(), 2u);
      EXPECT_EQ(options->touchScript[1].frame, 4);
      EXPECT_EQ(options->touchScript[1].phase, shell::TouchPhase::Ended);
    }
    // Only "3:shots/new/a.png" reaches this check; its relative file is resolved against the
    // working folder.
    if (!c.args.empty() && c.args[0] == "--screenshot-at") {
      EXPECT_EQ(options->screenshots[0].file, root_ / "shots/new/a.png");
    }
  }
  // Checked once after the loop. The nested data/other folder named only through the environment
  // was made too.
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "data/other")) << "the data folder from the environment is made";
}

// The expected sizes match a height of 85% of the display, rounded to the nearest pixel, with the
// width following the device's aspect. On 1366x768, 0.85 × 768 = 652.8 → 653, and the phone's 435
// ≈ 653 × 2/3. On the upright 1080x1920 display, the width binds instead: 0.85 × 1080 = 918.
TEST(WindowSize, LargestOfTheDeviceAspectInAboutEightyFivePercentOfTheDisplayWhateverTheDevice) {
  // Each device on common displays; the phones and the tablets share their sizes in points.
  struct Display {
    int width, height;
    shell::WindowSize phone, tallPhone, tablet;
  } displays[] = {
      {1366, 768, {435, 653}, {368, 653}, {490, 653}},  // a small laptop
      {1280, 720, {408, 612}, {345, 612}, {459, 612}},
      {800, 600, {340, 510}, {287, 510}, {383, 510}},  // smaller than the tall phone and the tablet
      {1920, 1080, {612, 918}, {517, 918}, {689, 918}},
      {3840, 2160, {1224, 1836}, {1034, 1836}, {1377, 1836}},
      {1080, 1920, {918, 1377}, {918, 1629}, {918, 1224}},  // a display turned upright: its width limits
  };
  // Every profile is tried on every display. Profiles sharing the tablet flag, or a height in
  // points on the same side of 480, share an expected size.
  for (const char* name : {"phone", "phone-retina", "phone-tall", "tablet", "tablet-retina"}) {
    const os::DeviceProfile device = *os::deviceProfileNamed(name);
    for (const Display& display : displays) {
      const shell::WindowSize expected = device.tablet               ? display.tablet
                                         : device.heightPoints > 480 ? display.tallPhone
                                                                     : display.phone;
      const auto size =
          shell::initialWindowSize(device.widthPoints, device.heightPoints, display.width, display.height);
      const std::string label =
          std::string(name) + " on " + std::to_string(display.width) + "x" + std::to_string(display.height);
      EXPECT_EQ(size.width, expected.width) << label;
      EXPECT_EQ(size.height, expected.height) << label;
      // On the screen whole, in the device's aspect to the pixel.
      EXPECT_LE(size.width, display.width) << label;
      EXPECT_LE(size.height, display.height) << label;
      // Rounding can move each side by up to half a pixel, so the aspect is checked to within one
      // pixel.
      EXPECT_NEAR(size.width * device.heightPoints / device.widthPoints, size.height, 1.0) << label;
    }
  }
}
