// Handing links and files to the desktop, and the sharing service's saved shares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "os/files.h"
#include "os/settings.h"
#include "services/desktop_open.h"
#include "services/sharing.h"
#include "support/fake_desktop_opener.h"
#include "support/log_capture.h"

namespace {

// Each case pairs an input with its expected escape: spaces become %20, each UTF-8 byte of é (two
// bytes) becomes its own uppercase %XX, and a bare % becomes %25 so it is not read as the start of
// an escape. Quotes, angle brackets, braces, bar, backslash, caret, backtick and newline are
// escaped, while link delimiters such as : / ? & = # @ pass through untouched.
TEST(PercentEscape, EscapesWhatALinkCannotHoldAndKeepsItsDelimiters) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"mailto:help@example.org?&subject=Feedback on Zorpa", "mailto:help@example.org?&subject=Feedback%20on%20Zorpa"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {"100%", "100%25"},
      {"a<b>\"c\"{d}|e\\f^g`h", "a%3Cb%3E%22c%22%7Bd%7D%7Ce%5Cf%5Eg%60h"},
      {"line\nbreak", "line%0Abreak"},
      {"https://x.org/p?a=1&b=2#top", "https://x.org/p?a=1&b=2#top"},
  };
  for (const auto& c : cases) EXPECT_EQ(services::percentEscape(c.text), c.escaped) << c.text;
}

// The target mixes in ;, spaces and $( ), which a shell would split or expand; the fake opener
// records the arguments it received, so one recorded entry equal to the target shows it arrived
// whole and unchanged.
TEST(DesktopOpen, HandsTheTargetOverAsOneArgumentWithoutAShell) {
  testing_support::FakeDesktopOpener desktop;
  const std::string target = "mailto:a@b.org?&subject=x%20y;touch%20/tmp/never $(reboot)";
  // The completion hands over the opener's exit status; get() blocks until it has run, so the
  // check below never races the launch.
  std::promise<int> status;
  ASSERT_TRUE(services::openWithDesktop(target, [&](int exitStatus) { status.set_value(exitStatus); }));
  EXPECT_EQ(status.get_future().get(), 0);
  EXPECT_EQ(desktop.opened(), std::vector<std::string>{target});
}

TEST(DesktopOpen, RefusesOptionsAndReportsAMissingOpener) {
  testing_support::LogCapture log;
  // A leading dash could be read as an option and an empty target names nothing; each refusal
  // writes exactly one log line, hence the count of two.
  EXPECT_FALSE(services::openWithDesktop("--help"));
  EXPECT_FALSE(services::openWithDesktop(""));
  EXPECT_EQ(log.lines().size(), 2u);

  // PATH is saved so it can be put back; when it was unset, it is restored as an empty string.
  const char* path = std::getenv("PATH");
  const std::string previous = path ? path : "";
  // An empty folder as the whole PATH leaves no program to start, so the launch itself must fail
  // and be logged.
  const auto empty = os::Paths::dataDir() / "no-programs";
  std::filesystem::create_directories(empty);
  ::setenv("PATH", empty.c_str(), 1);
  // Cleared so the check below sees only the failed start, not the two refusals above.
  log.clear();
  EXPECT_FALSE(services::openWithDesktop("https://example.org/"));
  ::setenv("PATH", previous.c_str(), 1);
  EXPECT_TRUE(log.contains("could not be started"));
}

// Pixels are RGBA, four bytes each, all set to 200: a 3×2 picture holds 24 bytes.
services::ShareItem picture(int width, int height) {
  services::ShareItem item;
  item.width = width;
  item.height = height;
  item.pixels.assign(static_cast<size_t>(width * height * 4), 200);
  item.title = "My high scores on Zorpa!";
  item.text = "Get it from the App Store:";
  return item;
}

// The expected file names below show this name turned into the prefix "zorpa2-".
struct NamedProduct : services::ShareConfigurator {
  std::string appName() const override { return "Zorpa 2!"; }
};

class SharingTest : public ::testing::Test {
 protected:
  // Sharing is a singleton, so each test empties the shares folder to restart numbering at 1 and
  // drops any configuration an earlier test left behind.
  void SetUp() override {
    std::filesystem::remove_all(services::Sharing::sharesFolder());
    services::Sharing::instance().setSharedConfiguration(nullptr);
  }
  // Unsetting the variable and reloading settings keeps desktop opening from leaking into later
  // tests.
  void TearDown() override {
    ::unsetenv("ZORPA_SHARE_OPENS_DESKTOP");
    os::Settings::reload();
  }
};

TEST_F(SharingTest, SavesThePictureAndItsTextUnderTheFirstFreeNumber) {
  services::ShareItem item = picture(3, 2);
  item.url = "https://example.org/zorpa";
  const auto first = services::Sharing::instance().share(item);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->filename(), "share-1.png");
  const auto png = os::readFile(*first);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  // Width and height of the PNG header.
  EXPECT_EQ(static_cast<unsigned char>((*png)[19]), 3);
  // IHDR stores width and height as big-endian 32-bit values at bytes 16–19 and 20–23, so for
  // small sizes the last byte of each holds the whole value.
  EXPECT_EQ(static_cast<unsigned char>((*png)[23]), 2);
  // The title is the first line; the url is appended to the text after one space.
  EXPECT_EQ(os::readFile(services::Sharing::sharesFolder() / "share-1.txt"),
            "My high scores on Zorpa!\nGet it from the App Store: https://example.org/zorpa\n");

  // A second share never replaces the first; a configured product names the files, without a link the text
  // stands alone.
  services::Sharing::instance().setSharedConfiguration(std::make_shared<NamedProduct>());
  const auto second = services::Sharing::instance().share(picture(1, 1));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename(), "zorpa2-share-1.png");
  EXPECT_EQ(os::readFile(services::Sharing::sharesFolder() / "zorpa2-share-1.txt"),
            "My high scores on Zorpa!\nGet it from the App Store:\n");
  // Numbering is counted per prefix: share-1.png does not use up zorpa2-share-1, and the next free
  // number under the new prefix is 2.
  EXPECT_EQ(services::Sharing::instance().share(picture(1, 1))->filename(), "zorpa2-share-2.png");
  EXPECT_TRUE(std::filesystem::exists(*first));
}

TEST_F(SharingTest, AnItemWithoutAPictureSavesNothing) {
  testing_support::LogCapture log;
  services::ShareItem item = picture(2, 2);
  // Five bytes cannot fill 2×2×4 = 16, so the item is refused, as is a 0×0 picture; each refusal
  // logs one line.
  item.pixels.resize(5);
  EXPECT_FALSE(services::Sharing::instance().share(item));
  EXPECT_FALSE(services::Sharing::instance().share(picture(0, 0)));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(services::Sharing::sharesFolder() / "share-1.txt"));
}

TEST_F(SharingTest, OpensTheSavedPictureOnTheDesktopOnlyWhenTheSettingAsks) {
  testing_support::FakeDesktopOpener desktop;
  ASSERT_TRUE(services::Sharing::instance().share(picture(1, 1)));
  ::setenv("ZORPA_SHARE_OPENS_DESKTOP", "1", 1);
  // Only this share happens after the variable is set, so the opener must have received exactly
  // this one path.
  const auto saved = services::Sharing::instance().share(picture(1, 1));
  ASSERT_TRUE(saved);
  EXPECT_EQ(desktop.opened(), std::vector<std::string>{saved->string()});
}

}  // namespace
