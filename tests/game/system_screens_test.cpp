// The score screen's ways out of the game, pressed on screen: the share sheet with its screenshot, the Game
// Center achievement and leaderboard screens over the local store, and the feedback mail handed to the desktop.
// The sheet, the picture it shares and the Game Center screens are saved as PNGs in the build tree, to be looked at.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "data/asset_manager.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "game/analytics_log.h"
#include "game/presentation_fixture.h"
#include "os/device.h"
#include "os/files.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/settings.h"
#include "profile/game_manager.h"
#include "services/game_center.h"
#include "services/mail_draft.h"
#include "services/sharing.h"
#include "support/fake_desktop_opener.h"
#include "support/log_capture.h"

namespace {

// Re-exposes protected members of game::NinjaGame and nodes::BasicLayer through
// using-declarations. The tests can then call the screenshot, share, Game Center screen and
// mail-result methods directly, and read or set the scene clock and the window size.
class ScreensGame : public PresentedGame {
 public:
  using game::NinjaGame::_timeSinceSceneStart;
  using game::NinjaGame::achievementsScreen;
  using game::NinjaGame::leaderboardScreen;
  using game::NinjaGame::mailComposeController;
  using game::NinjaGame::shareSocial;
  using game::NinjaGame::takeScreenshot;
  using nodes::BasicLayer::_windowSize;
};

// A share configuration that supplies an app link. Installed, it makes the sheet's caption and the
// saved text end with this URL; with no configuration (nullptr) both stop after the colon.
struct LinkedProduct : services::ShareConfigurator {
  std::string appURL() const override { return "https://store.example/zorpa"; }
};

class SystemScreensTest : public PresentationTest {
 protected:
  // The game is built, put into a fresh scene and made the running scene before the base fixture's
  // game pointer is set, so its frame and pixel helpers act on this layer. One frame then runs to
  // start the scene. The shares folder is emptied so every test's first saved picture is
  // share-1.png.
  void SetUp() override {
    PresentationTest::SetUp();
    screens = std::make_shared<ScreensGame>();
    screens->init();
    auto scene = engine::Scene::create();
    scene->addChild(screens);
    engine::Director::instance().replaceScene(scene);
    game = screens;
    runFrames(1);
    std::filesystem::remove_all(services::Sharing::sharesFolder());
    services::Sharing::instance().setSharedConfiguration(nullptr);

    // Three stored high scores and a current score of 300 give the score screen something to show.
    // The 60 frames after entering the menu let it appear; the assertion stops any test whose
    // buttons would not be on screen.
    auto player = profile::GameManager::instance().localPlayer();
    player->highScores.clear();
    for (int s : {420, 260, 180}) player->highScores.push_back(profile::ScoreItem::scoreWithInt(s));
    screens->_score = 300;
    screens->enterMainMenu();
    runFrames(60);
    ASSERT_TRUE(screens->_menuNode->isVisible() && screens->_scoreScreenNode->isVisible());
  }
  void TearDown() override {
    ::unsetenv("ZORPA_SUPPORT_EMAIL");
    // Signed in, the next test's run would earn achievements whose popups hide the score screen.
    services::GameCenter::instance().signOut();
    // Draining runs anything still queued, such as work from the sign-out, now rather than in the
    // next test's frames.
    os::MainQueue::instance().drain();
    services::Sharing::instance().setSharedConfiguration(nullptr);
    PresentationTest::TearDown();
  }

  // A touch down and up at a point in GL points.
  void tapAt(engine::Vec2 p) {
    // Touches come in window coordinates with y downwards, so GL y is flipped against the height:
    // with h 480, a point at y 100 is touched at 380. Began and Ended carry the same touch id, so
    // they form one tap.
    engine::Director& director = engine::Director::instance();
    const shell::Touch touch{7, p.x, h - p.y, p.x, h - p.y};
    director.handleTouches(shell::TouchPhase::Began, {touch});
    director.handleTouches(shell::TouchPhase::Ended, {touch});
  }
  // The score screen's buttons: share, achievements, leaderboards, feedback, newsletter.
  void tapScoreScreenButton(size_t index) {
    // The first Menu under the score screen holds the buttons in the order listed above. Each is
    // tapped at its own centre, converted to world space.
    auto menu = firstChildOf<engine::Menu>(*screens->_scoreScreenNode);
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->children().size(), index);
    const auto& item = *menu->children()[index];
    tapAt(item.convertToWorldSpace({item.contentSize().width / 2, item.contentSize().height / 2}));
  }
  void tapScreenButton(size_t index) {
    // The index counts the on-screen screen's button areas: 0 is save or done, and 1 is cancel or
    // next page, as the tests use them.
    auto shown = screenOnStage();
    ASSERT_NE(shown, nullptr);
    const auto areas = shown->buttonAreas();
    ASSERT_GT(areas.size(), index);
    tapAt({areas[index].midX(), areas[index].midY()});
  }
  std::shared_ptr<game::SystemScreen> screenOnStage() const {
    // A system screen is looked for among the game layer's siblings under its parent. With no
    // parent there is none.
    return screens->parent() ? firstChildOf<game::SystemScreen>(*screens->parent()) : nullptr;
  }
  static std::string lastAnalyticsLine() {
    const std::vector<std::string> lines = testing_support::analyticsLogLines();
    // With an empty log this gives an empty string, so find returns npos and the checks fail
    // plainly.
    return lines.empty() ? std::string{} : lines.back();
  }

  std::shared_ptr<ScreensGame> screens;
};

TEST_F(SystemScreensTest, ShareShowsTheScreenshotSheetAndSavesThePictureWithTheText) {
  engine::Director& director = engine::Director::instance();
  // Both flags are cleared first, so the checks after the tap show that the share press set them.
  director.setNextDeltaTimeZero(false);
  device::GuiManager::instance().setTouchesReset(false);
  tapScoreScreenButton(0);
  EXPECT_TRUE(director.nextDeltaTimeZero()) << "the time in the sheet must not reach the game as one frame";
  EXPECT_TRUE(device::GuiManager::instance().touchesReset());
  EXPECT_NE(lastAnalyticsLine().find("share_button_clicked"), std::string::npos);
  auto sheet = screenOnStage();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->caption(), "Get it from the App Store:") << "the share text shows without a link too";
  // Ten frames run before the sheet's frame is saved as a PNG.
  runFrames(10);
  saveFrame("share-sheet");

  // The sheet takes every touch: the score screen's achievements button beneath it does nothing.
  tapScoreScreenButton(1);
  EXPECT_EQ(screenOnStage(), sheet);
  // No achievements click reached the analytics log, so the tap never got past the sheet.
  EXPECT_EQ(lastAnalyticsLine().find("game_center_achievements"), std::string::npos);

  tapScreenButton(0);  // save
  // The first save writes share-1.png, because SetUp emptied the folder.
  const auto picture = services::Sharing::sharesFolder() / "share-1.png";
  const auto png = os::readFile(picture);
  ASSERT_TRUE(png);
  std::filesystem::copy_file(
      picture, std::filesystem::path(ZORPA_PRESENTATION_PNG_DIR) / (os::currentDevice().name + "-shared-picture.png"),
      std::filesystem::copy_options::overwrite_existing);
  // Reads a big-endian 16-bit value at a byte offset. A PNG's IHDR width and height are 4-byte
  // big-endian values at offsets 16 and 20. Bytes 18–19 and 22–23 are their low halves, which hold
  // the whole size below 65536. A width of 640 stores 0x02 0x80 there, giving (2 << 8) | 0x80 =
  // 640.
  const auto word = [&](size_t at) {
    return (static_cast<unsigned char>((*png)[at]) << 8) | static_cast<unsigned char>((*png)[at + 1]);
  };
  // The picture is in pixels, so each side is points times the content scale factor: 320 points at
  // scale 2 would be 640.
  EXPECT_EQ(word(18), static_cast<int>(w * engine::Director::instance().contentScaleFactor()));
  EXPECT_EQ(word(22), static_cast<int>(h * engine::Director::instance().contentScaleFactor()));
  // The saved text is the title line and the caption line, each ending with a newline.
  EXPECT_EQ(os::readFile(services::Sharing::sharesFolder() / "share-1.txt"),
            "My high scores on Zorpa!\nGet it from the App Store:\n")
      << "the share text stands alone without a link";
  runFrames(2);
  ASSERT_EQ(sheet->buttonAreas().size(), 1u) << "after saving only Done is left";
  // The one remaining button, Done, closes the sheet and leaves the game in the menu.
  tapScreenButton(0);
  EXPECT_EQ(screenOnStage(), nullptr);
  EXPECT_EQ(screens->state(), game::GameStateMenu);
}

TEST_F(SystemScreensTest, TheSharedTextCarriesTheConfiguredLinkAndCancelSavesNothing) {
  services::Sharing::instance().setSharedConfiguration(std::make_shared<LinkedProduct>());
  tapScoreScreenButton(0);
  ASSERT_NE(screenOnStage(), nullptr);
  EXPECT_EQ(screenOnStage()->caption(), "Get it from the App Store: https://store.example/zorpa");
  // Button 0 saves here; the second tap on button 0 is Done, which closes the sheet.
  tapScreenButton(0);
  EXPECT_EQ(os::readFile(services::Sharing::sharesFolder() / "share-1.txt"),
            "My high scores on Zorpa!\nGet it from the App Store: https://store.example/zorpa\n");
  tapScreenButton(0);

  tapScoreScreenButton(0);
  tapScreenButton(1);  // cancel
  EXPECT_EQ(screenOnStage(), nullptr);
  // A second saved picture would have been numbered share-2, so its absence shows that cancel
  // wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(services::Sharing::sharesFolder() / "share-2.png"));
}

TEST_F(SystemScreensTest, TheFirstFrameAfterTheSheetClosesStepsTheGameByNothing) {
  engine::Director& director = engine::Director::instance();
  const float kFrame = 1.0f / 60;
  // The game's clock over the next frame.
  const auto stepOfNextFrame = [&] {
    const float before = screens->_timeSinceSceneStart;
    runFrames(1, kFrame);
    return screens->_timeSinceSceneStart - before;
  };
  // Each way lists the sheet buttons pressed in turn. Cancel closes at once; save then done needs
  // button 0 twice, since after saving Done is the only button.
  const struct {
    const char* way;
    std::vector<size_t> buttons;  // the last one closes the sheet
  } closings[] = {{"cancel", {1}}, {"save, then done", {0, 0}}};
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.way);
    tapScoreScreenButton(0);
    ASSERT_NE(screenOnStage(), nullptr);
    // The opening's zero step is spent while the sheet is up: the game goes on behind it.
    EXPECT_EQ(stepOfNextFrame(), 0);
    // Once the zero step is spent, the game moves a whole frame per frame while the sheet is still
    // up.
    EXPECT_NEAR(stepOfNextFrame(), kFrame, 1e-5);
    for (size_t i = 0; i + 1 < closing.buttons.size(); ++i) {
      tapScreenButton(closing.buttons[i]);
      EXPECT_NEAR(stepOfNextFrame(), kFrame, 1e-5) << "the sheet is still up";
    }
    // Closing the sheet asks for one more zero step: the first frame after it moves the game and
    // the director's delta time by nothing. The frame after that is a full one again.
    tapScreenButton(closing.buttons.back());
    ASSERT_EQ(screenOnStage(), nullptr);
    EXPECT_EQ(stepOfNextFrame(), 0);
    EXPECT_EQ(director.deltaTime(), 0);
    EXPECT_NEAR(stepOfNextFrame(), kFrame, 1e-5);
  }
}

// Where the game layer paints nothing, the screen shows the director's clear colour: so does the screenshot,
// whatever that colour is. Everywhere else it is the frame on screen too.
TEST_F(SystemScreensTest, TheScreenshotLooksLikeTheScreenDownToItsBareSky) {
  engine::Director& director = engine::Director::instance();
  // The game's own clear colour is read before anything changes it. The struct's destructor puts
  // it back at scope exit, even after a failed ASSERT returns early.
  const engine::Color4F gameClear = director.clearColor();
  // Put back however the test ends, so that a failure here cannot change the frames of the tests after it.
  const struct RestoredClearColor {
    engine::Color4F color;
    ~RestoredClearColor() { engine::Director::instance().setClearColor(color); }
  } restored{gameClear};
  // Renders the game layer alone. Pixels with alpha 0 are those it does not paint, and they are
  // collected as the bare set.
  const engine::Image painted = pixelsOf(*screens);
  ASSERT_FALSE(painted.pixels.empty());
  std::vector<std::pair<int, int>> bare;
  for (int y = 0; y < painted.height; ++y)
    for (int x = 0; x < painted.width; ++x)
      if (pixelAt(painted, x, y).a == 0) bare.emplace_back(x, y);
  ASSERT_FALSE(bare.empty()) << "the game layer leaves no pixel bare";

  // Turns a float colour into 0–255 bytes with round-half-away-from-zero. For example, 0.8 becomes
  // 204, 0.1 becomes 26 (25.5 rounded up) and 0.5 becomes 128 (127.5 rounded up).
  const auto bytes = [](engine::Color4F c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::vector<int>{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  };
  // A colour unlike the game's own is tried first, so a match cannot come from the game's default.
  // The game's colour then checks the usual case.
  for (const engine::Color4F clear : {engine::Color4F{0.8f, 0.1f, 0.5f, 1}, gameClear}) {
    SCOPED_TRACE(testing::PrintToString(bytes(clear)));
    director.setClearColor(clear);
    // A frame with a zero step redraws with the new colour without moving anything, so the saved
    // screen and the screenshot show the same scene.
    runFrames(1, 0);
    const engine::Image screen = saveFrame("screenshot-screen");
    const auto screenshot = screens->takeScreenshot();
    ASSERT_NE(screenshot, nullptr);
    const std::optional<engine::Image> shot = screenshot->newImage();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, painted.width);
    ASSERT_EQ(shot->height, painted.height);
    int wrong = 0;
    // Counts the bare pixels whose screenshot colour differs from the clear colour in any channel.
    for (const auto& [x, y] : bare) {
      const engine::Color4B p = pixelAt(*shot, x, y);
      wrong += std::vector<int>{p.r, p.g, p.b, p.a} != bytes(clear);
    }
    EXPECT_EQ(wrong, 0) << "of " << bare.size() << " bare pixels";

    // Beyond the bare pixels, the whole screenshot must equal the rendered frame byte for byte.
    ASSERT_EQ(screen.width, shot->width);
    ASSERT_EQ(screen.height, shot->height);
    EXPECT_TRUE(screen.pixels == shot->pixels) << "the screenshot is not the frame on screen";
  }
}

TEST_F(SystemScreensTest, WithoutAScreenshotNoSheetShows) {
  testing_support::LogCapture log;
  device::GuiManager::instance().setTouchesReset(false);
  // A zero window size leaves nothing to capture. The share press must then log the failure, show
  // no sheet, and still reset touches and ask for a zero step.
  screens->_windowSize = {0, 0};
  screens->shareSocial();
  EXPECT_EQ(screenOnStage(), nullptr);
  EXPECT_TRUE(log.contains("no screenshot could be taken"));
  EXPECT_TRUE(device::GuiManager::instance().touchesReset());
  EXPECT_TRUE(engine::Director::instance().nextDeltaTimeZero());
}

TEST_F(SystemScreensTest, TheAchievementScreenListsTheCatalogueWithTheStoresProgressAPageAtATime) {
  services::GameCenter& gameCenter = services::GameCenter::instance();
  // A handler that does nothing is enough for the draining below to leave the player
  // authenticated.
  gameCenter.setAuthenticateHandler([](auto, const auto&) {});
  os::MainQueue::instance().drain();
  ASSERT_TRUE(gameCenter.isAuthenticated());
  const auto& catalogue = data::AssetManager::instance().achievementsInFileOrder();
  // The catalogue must be longer than one page, so that paging is exercised.
  ASSERT_GT(catalogue.size(), static_cast<size_t>(game::SystemScreen::kRowsPerPage));
  const std::string done = catalogue[0]->identifier, half = catalogue[1]->identifier;
  // The first achievement is reported complete and the second at 40 percent; every other one stays
  // at 0. The queue is drained so the store holds the reports before the screen is built.
  gameCenter.reportAchievements({{done, 100, false}, {half, 40, false}}, {});
  os::MainQueue::instance().drain();

  tapScoreScreenButton(1);
  EXPECT_NE(lastAnalyticsLine().find("game_center_achievements_button_clicked"), std::string::npos);
  auto shown = screenOnStage();
  ASSERT_NE(shown, nullptr);
  // Listed as the achievement file lists them, which grades the medals from bronze up.
  std::vector<std::string> listed, medals;
  // Each row's icon is its achievement identifier, so the icons in order show the listing order.
  for (const auto& row : shown->rows()) {
    listed.push_back(row.icon);
    if (row.text.find("Medal") != std::string::npos) medals.push_back(row.text);
  }
  std::vector<std::string> inFile;
  for (const auto& achievement : catalogue) inFile.push_back(achievement->identifier);
  EXPECT_EQ(listed, inFile);
  EXPECT_EQ(medals,
            (std::vector<std::string>{"Bronze Medal", "Silver Medal", "Gold Medal", "Pine Medal", "Dragon Medal"}));
  EXPECT_EQ(shown->rows()[0].value, "100%");
  EXPECT_TRUE(shown->rows()[0].done);
  EXPECT_EQ(shown->rows()[1].value, "40%");
  EXPECT_FALSE(shown->rows()[1].done);
  EXPECT_EQ(shown->rows()[2].value, "0%");
  // The page count is the catalogue size divided by rows per page, rounded up: 23 achievements at
  // 10 rows would give 3 pages.
  EXPECT_EQ(shown->pageCount(), static_cast<int>((catalogue.size() + game::SystemScreen::kRowsPerPage - 1) /
                                                 game::SystemScreen::kRowsPerPage));
  runFrames(10);
  saveFrame("achievements-screen");

  ASSERT_EQ(shown->buttonAreas().size(), 2u);  // done, next page
  tapScreenButton(1);
  EXPECT_EQ(shown->page(), 1);
  // From page 1, pageCount - 1 more presses go round to page 0. With 3 pages the pages run 1, 2,
  // 0.
  for (int page = 1; page < shown->pageCount(); ++page) tapScreenButton(1);
  EXPECT_EQ(shown->page(), 0) << "the last page turns back to the first";
  tapScreenButton(0);
  EXPECT_EQ(screenOnStage(), nullptr);
}

TEST_F(SystemScreensTest, TheLeaderboardScreenShowsTheStoredScores) {
  services::GameCenter& gameCenter = services::GameCenter::instance();
  gameCenter.setAuthenticateHandler([](auto, const auto&) {});
  os::MainQueue::instance().drain();
  // One score of 420 on zorpa_global is stored, and drained into the store before the leaderboard
  // opens.
  gameCenter.reportScore("zorpa_global", 420, 0, {});
  os::MainQueue::instance().drain();

  tapScoreScreenButton(2);
  EXPECT_NE(lastAnalyticsLine().find("game_center_leaderboards_button_clicked"), std::string::npos);
  auto shown = screenOnStage();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->rows().size(), 1u);
  // A row's text is the rank and the player's alias; its value is the score.
  EXPECT_EQ(shown->rows()[0].text, "1. " + gameCenter.alias());
  EXPECT_EQ(shown->rows()[0].value, "420");
  EXPECT_EQ(shown->pageCount(), 1);
  runFrames(10);
  saveFrame("leaderboard-screen");
  ASSERT_EQ(shown->buttonAreas().size(), 1u);
  tapScreenButton(0);
  EXPECT_EQ(screenOnStage(), nullptr);
}

TEST_F(SystemScreensTest, TheGameCenterScreensHideTheScoreScreenBeneathThem) {
  for (const size_t button : {1, 2}) {  // achievements, leaderboards
    SCOPED_TRACE(button);
    tapScoreScreenButton(button);
    auto shown = screenOnStage();
    ASSERT_NE(shown, nullptr);
    runFrames(10);
    const engine::Image overScore = saveFrame("screen-over-score");
    // The same frame without the game beneath: not one pixel may change.
    screens->setVisible(false);
    runFrames(1, 0);
    const engine::Image overNothing = saveFrame("screen-over-nothing");
    screens->setVisible(true);
    ASSERT_FALSE(overScore.pixels.empty());
    EXPECT_TRUE(overScore.pixels == overNothing.pixels) << "the score screen shows through";
    tapScreenButton(0);
    ASSERT_EQ(screenOnStage(), nullptr);
  }
}

TEST_F(SystemScreensTest, WithoutGameCenterNoScreenIsMadeAndAnEmptyLeaderboardSaysSo) {
  // Each GameCenter here has its own store file, apart from the shared instance. Marked
  // unavailable, both screen builders return null.
  services::GameCenterOptions off;
  off.store = os::Paths::dataDir() / "gamecenter-off.json";
  off.available = false;
  const services::GameCenter unavailable(off);
  EXPECT_EQ(screens->achievementsScreen(unavailable), nullptr);
  EXPECT_EQ(screens->leaderboardScreen(unavailable), nullptr);

  services::GameCenterOptions empty;
  empty.store = os::Paths::dataDir() / "gamecenter-empty.json";
  // An available Game Center with a store that holds no scores still gets a leaderboard screen,
  // with a single placeholder row.
  const services::GameCenter fresh(empty);
  auto board = screens->leaderboardScreen(fresh);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->rows().size(), 1u);
  EXPECT_EQ(board->rows()[0].text, "No scores yet");
}

TEST_F(SystemScreensTest, FeedbackHandsAMailLinkToTheDesktopWithTheSupportAddressOrWithoutRecipient) {
  testing_support::FakeDesktopOpener desktop;
  {
    // Every press is answered; the missing setting is said once (counted afresh from here).
    os::logRepeatCounts();
    testing_support::LogCapture log;
    tapScoreScreenButton(3);
    tapScoreScreenButton(3);
    EXPECT_EQ(desktop.opened(2), std::vector<std::string>(2, "mailto:?&subject=Feedback%20on%20Zorpa"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Feedback mail: the setting support_email is not set; the mail "
                                                    "goes out without a recipient"});
  }
  ::setenv("ZORPA_SUPPORT_EMAIL", "help@example.org", 1);
  tapScoreScreenButton(3);
  EXPECT_NE(lastAnalyticsLine().find("feedback_button_clicked"), std::string::npos);
  EXPECT_EQ(desktop.opened(3).back(), "mailto:help@example.org?&subject=Feedback%20on%20Zorpa");
  EXPECT_EQ(screenOnStage(), nullptr);
}

TEST_F(SystemScreensTest, WithoutAMailProgramTheFeedbackIsKeptAsADraft) {
  // PATH is pointed at an empty directory so no mail program can be found, and feedback falls back
  // to writing a draft. The old PATH is saved and restored right after each press.
  const char* path = std::getenv("PATH");
  const std::string previous = path ? path : "";
  const auto empty = os::Paths::dataDir() / "no-programs";
  std::filesystem::create_directories(empty);
  ::setenv("PATH", empty.c_str(), 1);
  ::setenv("ZORPA_SUPPORT_EMAIL", "help@example.org", 1);
  testing_support::LogCapture log;
  tapScoreScreenButton(3);
  ::setenv("PATH", previous.c_str(), 1);
  EXPECT_EQ(log.lines().back(), "Mail saved: you saved the email message in the drafts folder.");
  // A draft is CRLF-separated headers followed by a blank line and no body.
  EXPECT_EQ(os::readFile(services::draftsFolder() / "feedback-1.eml"),
            "To: help@example.org\r\nSubject: Feedback on Zorpa\r\nMIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=UTF-8\r\n\r\n");
  EXPECT_NE(lastAnalyticsLine().find("feedback_button_clicked"), std::string::npos);

  // Without an address the draft leaves the recipient to the player.
  ::unsetenv("ZORPA_SUPPORT_EMAIL");
  ::setenv("PATH", empty.c_str(), 1);
  log.clear();
  tapScoreScreenButton(3);
  ::setenv("PATH", previous.c_str(), 1);
  EXPECT_EQ(log.lines().back(), "Mail saved: you saved the email message in the drafts folder.");
  // The second draft takes the next number and, with no address, has no To header.
  EXPECT_EQ(os::readFile(services::draftsFolder() / "feedback-2.eml"),
            "Subject: Feedback on Zorpa\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n");

  // An address that would add headers of its own is not written.
  ::setenv("PATH", empty.c_str(), 1);
  ::setenv("ZORPA_SUPPORT_EMAIL", "help@example.org\r\nBcc: all@example.org", 1);
  log.clear();
  tapScoreScreenButton(3);
  ::setenv("PATH", previous.c_str(), 1);
  // The third press ends with the failed-mail log line, and the draft number it would have used
  // stays unwritten.
  EXPECT_EQ(log.lines().back(), "Mail failed: the email message was not saved or queued, possibly due to an error.");
  EXPECT_FALSE(std::filesystem::exists(services::draftsFolder() / "feedback-3.eml"));
}

TEST_F(SystemScreensTest, EachMailOutcomeLogsItsLine) {
  // Each compose result is paired with the one log line it must produce. A value cast from 7, none
  // of the named results, gets the generic line.
  const struct {
    services::MailComposeResult result;
    const char* line;
  } cases[] = {
      {services::MailComposeResultCancelled,
       "Mail cancelled: you cancelled the operation and no email message was queued."},
      {services::MailComposeResultSaved, "Mail saved: you saved the email message in the drafts folder."},
      {services::MailComposeResultSent, "Mail send: the email message is queued in the outbox. It is ready to send."},
      {services::MailComposeResultFailed,
       "Mail failed: the email message was not saved or queued, possibly due to an error."},
      {static_cast<services::MailComposeResult>(7), "Mail not sent."},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    screens->mailComposeController(c.result);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.result;
  }
}

}  // namespace
