// The alert layer drawn headless over a running scene on the phone: what it draws, which touches answer which
// button, that touches never reach the scene beneath, the text field, the queue, and alerts that came before the
// layer. The newsletter request and an iCloud choice are saved as PNGs in the build tree to be looked at.
#include "app/alert_layer.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "os/device.h"
#include "os/paths.h"
#include "profile/tracking_manager.h"
#include "services/game_center.h"
#include "shell/shell.h"

namespace {

// Tests compare blue channels against this colour; behind the backdrop they expect 230 * (255 -
// 150) / 255 = 94 in integer arithmetic, give or take 3.
constexpr engine::Color4B kSceneColour{120, 180, 230, 255};

// The game beneath: it counts the touches it is offered.
class CountingLayer : public engine::Layer {
 public:
  // Claiming every touch means any touch that gets past the alert layer shows up in the count.
  bool touchBegan(const engine::Touch&) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

struct Answer {
  // -1 until a dismissal writes the pressed button's index.
  int button = -1;
  std::string text;
};

class AlertLayerTest : public ::testing::Test {
 protected:
  // The device is chosen before the shell opens headless, and the named profile must exist because
  // the optional is dereferenced without a check.
  static void SetUpTestSuite() {
    const os::DeviceProfile phone = *os::deviceProfileNamed("phone-tall");
    os::setCurrentDevice(phone);
    ASSERT_TRUE(shell::Shell::instance().openHeadless(phone));
  }

  // Each test starts from a window-filling colour layer with the counting game above it, then
  // installs the alert layer over the running scene and draws one frame so the first pixel check
  // sees the scene.
  void SetUp() override {
    engine::Director& director = engine::Director::instance();
    director.setRenderer(&renderer_);
    const engine::Size window = director.winSize();
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kSceneColour, window.width, window.height));
    game_ = std::make_shared<CountingLayer>();
    game_->registerTargetedTouches(0, true);
    scene->addChild(game_);
    director.runWithScene(scene);
    layer_ = app::AlertLayer::install();
    frame();
  }

  void TearDown() override {
    // Each test must answer every alert it shows, or the next one would begin with it still
    // queued.
    EXPECT_EQ(services::AlertCenter::instance().pending(), 0u) << "a test left an alert unanswered";
    layer_->uninstall();
    engine::Director& director = engine::Director::instance();
    director.end();
    director.mainLoop(0);
    director.setRenderer(nullptr);
  }

  // Shows an alert whose answer lands in `answer`.
  static void show(std::vector<std::string> buttons, std::optional<Answer>& answer, bool textField = false,
                   std::string title = "Title") {
    services::Alert alert;
    alert.title = std::move(title);
    alert.message = "A message long enough to be wrapped over more than one line of the panel.";
    alert.buttons = std::move(buttons);
    alert.hasTextField = textField;
    alert.textFieldPlaceholder = "you@example.com";
    // The lambda holds the caller's optional by reference, so that optional must outlive the
    // alert's dismissal.
    alert.onDismiss = [&answer](int button, const std::string& text) { answer = Answer{button, text}; };
    services::AlertCenter::instance().show(std::move(alert));
  }

  void frame(double dt = 0) {
    // Binding the shell's device framebuffer before the loop step points the frame's drawing at
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
    engine::Director::instance().mainLoop(dt);
    pixels_.clear();  // read back only when a check looks: a read per frame made the banner's 600 frames slow
  }

  const std::vector<uint8_t>& pixels() {
    // The read fills width_ and height_ as well, and the copy is kept until the next frame clears
    // it.
    if (pixels_.empty()) pixels_ = shell::Shell::instance().readDevicePixels(width_, height_);
    return pixels_;
  }

  // The drawn colour at a point in window points (origin bottom-left).
  engine::Color4B pixel(engine::Vec2 p) {
    const std::vector<uint8_t>& frame = pixels();  // also gives the frame's size
    const float scale = os::currentDevice().scale;
    // Points are scaled to pixels and rows counted from the top: with scale 2 and a
    // 1000-pixel-high frame, point (3, 3) is column 6, row 994, at byte (994 * width + 6) * 4 of
    // the four-byte pixels.
    const auto column = static_cast<size_t>(p.x * scale);
    const auto row = static_cast<size_t>(static_cast<float>(height_) - p.y * scale);
    const uint8_t* at = &frame[(row * static_cast<size_t>(width_) + column) * 4];
    return {at[0], at[1], at[2], at[3]};
  }

  // A whole touch (began, then ended) at a point in window points (origin bottom-left).
  static void tap(engine::Vec2 p) {
    engine::Director& director = engine::Director::instance();
    // Points are given from the bottom-left, and convertToUI turns them into the coordinates that
    // handleTouches takes.
    const engine::Vec2 ui = director.convertToUI(p);
    shell::Touch touch{7, ui.x, ui.y, ui.x, ui.y};
    // Began and Ended go in with no frame between, and the tests check the answer straight after,
    // so a button answers while the touches are handled.
    director.handleTouches(shell::TouchPhase::Began, {touch});
    director.handleTouches(shell::TouchPhase::Ended, {touch});
  }

  void savePNG(const std::string& name) {
    engine::Image image;
    image.pixels.assign(pixels().begin(), pixels().end());
    image.width = width_;
    image.height = height_;
    // The directory comes from the ZORPA_ALERT_PNG_DIR macro, so the images land wherever the
    // build defines it.
    EXPECT_TRUE(engine::writePNG(image, std::filesystem::path(ZORPA_ALERT_PNG_DIR) / name));
  }

  engine::GLRenderer renderer_;
  std::shared_ptr<CountingLayer> game_;
  std::shared_ptr<app::AlertLayer> layer_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(AlertLayerTest, AnAlertIsDrawnAsAPanelOverTheDimmedSceneAndGoesWhenAnswered) {
  // A point near the bottom-left corner, clear of any panel.
  const engine::Vec2 corner{3, 3};
  EXPECT_EQ(pixel(corner).b, kSceneColour.b);

  std::optional<Answer> answer;
  show({"OK"}, answer);
  frame();
  ASSERT_TRUE(layer_->isShowing());
  const engine::Rect panel = layer_->panelArea();
  // Inside the panel's padding, below the buttons' left edge: the panel's own dark violet.
  const engine::Color4B inside = pixel({panel.minX() + 4, panel.minY() + 4});
  EXPECT_LT(inside.r, 60);
  EXPECT_LT(inside.b, 90);
  EXPECT_GT(inside.b, inside.g);
  // Outside it the scene shows through the backdrop, darker.
  EXPECT_NEAR(pixel(corner).b, kSceneColour.b * (255 - 150) / 255, 3);

  // Two points inside the button's origin corner, so the tap lands on the button's edge rather
  // than its middle.
  tap(layer_->buttonAreas()[0].origin + engine::Vec2{2, 2});
  frame();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(layer_->isShowing());
  EXPECT_EQ(pixel(corner).b, kSceneColour.b);
  // The panel's centre is back to the scene's blue, so nothing of the panel is still drawn.
  EXPECT_EQ(pixel({panel.midX(), panel.midY()}).b, kSceneColour.b);
}

TEST_F(AlertLayerTest, ATouchOnEachButtonAnswersWithItsIndex) {
  struct Case {
    std::vector<std::string> buttons;
    // True when the buttons sit on separate rows rather than side by side.
    bool stacked;
  };
  const Case cases[] = {
      {{"OK"}, false},
      {{"Later", "Use iCloud"}, false},
      {{"No", "Maybe", "Yes"}, false},
      {{"Continue Using iCloud", "Keep a Local Copy", "Keep on iCloud Only"}, true},
  };
  for (const Case& c : cases) {
    for (size_t pressed = 0; pressed < c.buttons.size(); ++pressed) {
      SCOPED_TRACE(c.buttons[pressed]);
      std::optional<Answer> answer;
      show(c.buttons, answer);
      frame();
      const std::vector<engine::Rect> areas = layer_->buttonAreas();
      ASSERT_EQ(areas.size(), c.buttons.size());
      for (const engine::Rect& area : areas) {
        EXPECT_TRUE(layer_->panelArea().intersectsRect(area));
        // Each area after the first has a different bottom from the first exactly when stacked;
        // for the first area both sides are false.
        EXPECT_EQ(area.minY() != areas[0].minY(), c.stacked && &area != &areas[0]);
      }
      tap({areas[pressed].midX(), areas[pressed].midY()});
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->button, static_cast<int>(pressed));
    }
  }
  // Every button press was taken by the alert layer, across all cases.
  EXPECT_EQ(game_->touches, 0);
}

TEST_F(AlertLayerTest, ATouchBesideTheButtonsAnswersNothingAndNeverReachesTheGame) {
  std::optional<Answer> answer;
  show({"Later", "Use iCloud"}, answer);
  frame();
  ASSERT_EQ(layer_->buttonAreas().size(), 2u);
  const engine::Rect panel = layer_->panelArea();
  const engine::Rect left = layer_->buttonAreas()[0], right = layer_->buttonAreas()[1];
  tap({5, 5});                                           // the backdrop
  tap({panel.midX(), panel.maxY() - 5});                 // the panel's top
  tap({(left.maxX() + right.minX()) / 2, left.midY()});  // between the buttons
  // None of the three taps answered the alert or reached the game.
  EXPECT_FALSE(answer);
  EXPECT_TRUE(layer_->isShowing());
  EXPECT_EQ(game_->touches, 0);

  // Answering takes the alert away, so the next backdrop tap goes through to the game.
  tap({right.midX(), right.midY()});
  ASSERT_TRUE(answer);
  tap({5, 5});
  EXPECT_EQ(game_->touches, 1) << "with no alert up the game hears touches again";
}

TEST_F(AlertLayerTest, TypedTextReachesTheAnswer) {
  using Kind = shell::TextInput::Kind;
  std::optional<Answer> answer;
  show({"Cancel", "OK"}, answer, true);
  frame();
  EXPECT_TRUE(SDL_IsTextInputActive()) << "the keyboard types while a field is shown";
  // "é" is two bytes in UTF-8, and the backspace removes it whole, leaving "ninja" to which
  // "@pole.io" is appended.
  for (const shell::TextInput& input : std::vector<shell::TextInput>{
           {Kind::Text, "ninja"}, {Kind::Text, "é"}, {Kind::Backspace, {}}, {Kind::Text, "@pole.io"}})
    layer_->handleTextInput(input);
  EXPECT_EQ(layer_->text(), "ninja@pole.io");
  const engine::Rect ok = layer_->buttonAreas()[1];
  tap({ok.midX(), ok.midY()});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->button, 1);
  EXPECT_EQ(answer->text, "ninja@pole.io");

  // Return presses the button that is not cancel; the next field starts empty.
  answer.reset();
  // No frame follows the show, yet the field takes input at once; the backspace on the empty field
  // leaves it empty, so only "a" remains.
  show({"Cancel", "OK"}, answer, true);
  layer_->handleTextInput({Kind::Backspace, {}});
  layer_->handleTextInput({Kind::Text, "a"});
  layer_->handleTextInput({Kind::Return, {}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->button, 1);
  EXPECT_EQ(answer->text, "a");
  // After Return answered, no field is up, so typed text goes nowhere.
  layer_->handleTextInput({Kind::Text, "late"});
  EXPECT_EQ(layer_->text(), "") << "no field is up";
  EXPECT_FALSE(SDL_IsTextInputActive());

  // An alert without a field leaves the keyboard alone.
  answer.reset();
  show({"OK"}, answer);
  EXPECT_FALSE(SDL_IsTextInputActive());
  // Return answers only when a field is shown.
  layer_->handleTextInput({Kind::Return, {}});
  EXPECT_FALSE(answer);
  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});
  EXPECT_TRUE(answer);
}

TEST_F(AlertLayerTest, QueuedAlertsAppearOneAfterAnother) {
  std::optional<Answer> first, second;
  show({"OK"}, first, false, "First");
  show({"No", "Yes"}, second, false, "Second");
  frame();
  // Only the first alert's single button is laid out, so the second waits in the queue.
  ASSERT_EQ(layer_->buttonAreas().size(), 1u);
  EXPECT_EQ(services::AlertCenter::instance().current()->title, "First");

  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});
  ASSERT_TRUE(first);
  EXPECT_FALSE(second);
  // One frame after the first is answered, the second is up over the same dimmed backdrop.
  frame();
  ASSERT_TRUE(layer_->isShowing());
  ASSERT_EQ(layer_->buttonAreas().size(), 2u);
  EXPECT_EQ(services::AlertCenter::instance().current()->title, "Second");
  EXPECT_NEAR(pixel({3, 3}).b, kSceneColour.b * (255 - 150) / 255, 3);

  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->button, 0);
}

TEST_F(AlertLayerTest, AnAlertShownBeforeTheLayerAppearsOnceItIsInstalled) {
  // Uninstalling leaves nothing to present the alert, so it stays pending in the alert center.
  layer_->uninstall();
  std::optional<Answer> answer;
  show({"OK"}, answer);
  frame();
  EXPECT_EQ(pixel({3, 3}).b, kSceneColour.b) << "nothing presents it yet";

  // A freshly installed layer picks up the alert that was already pending.
  layer_ = app::AlertLayer::install();
  frame();
  ASSERT_TRUE(layer_->isShowing());
  EXPECT_NEAR(pixel({3, 3}).b, kSceneColour.b * (255 - 150) / 255, 3);
  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});
  EXPECT_TRUE(answer);
}

TEST_F(AlertLayerTest, TheNewsletterRequestAndAnICloudChoiceAreSavedToLookAt) {
  // The tracking manager's request goes through the same alert center and layer as the alerts
  // shown here.
  profile::TrackingManager::instance().showEmailRequest();
  frame();
  ASSERT_TRUE(layer_->isShowing());
  savePNG("alert-newsletter-empty.png");
  layer_->handleTextInput({shell::TextInput::Kind::Text, "ninja@pole.io"});
  frame();
  savePNG("alert-newsletter.png");
  // The first button answers without sending, which also leaves no alert pending for TearDown.
  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});  // cancel: nothing is sent

  // The choice offered when iCloud was turned off on this device.
  std::optional<Answer> answer;
  services::Alert choice;
  choice.title = "You're Not Using iCloud";
  choice.message = "What would you like to do with the documents currently on this iPad?";
  choice.buttons = {"Continue Using iCloud", "Keep a Local Copy", "Keep on iCloud Only"};
  choice.onDismiss = [&answer](int button, const std::string&) { answer = Answer{button, {}}; };
  services::AlertCenter::instance().show(std::move(choice));
  frame();
  savePNG("alert-icloud-choice.png");
  tap({layer_->buttonAreas()[2].midX(), layer_->buttonAreas()[2].midY()});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->button, 2);
}

TEST_F(AlertLayerTest, ACompletedAchievementShowsItsBannerOnceOverTheSceneAndTouchesPassBeneath) {
  // The achievement list is loaded so that reported ids have titles, such as "Lefty".
  data::AssetManager::instance().loadAchievements();
  services::GameCenterOptions options;
  // The center keeps its state in a file of its own under the data directory.
  options.store = os::Paths::dataDir() / "banner-gamecenter.json";
  services::GameCenter center(options);
  // The sign-in handler does nothing, and one frame later the center reports itself signed in.
  center.setAuthenticateHandler([](std::shared_ptr<services::SignInView>, const std::optional<std::string>&) {});
  frame();
  ASSERT_TRUE(center.isAuthenticated());
  const auto& banner = layer_->completionBanner();
  banner->showBannersOf(center);
  const engine::Size window = engine::Director::instance().winSize();
  // Whole seconds of 60 frames each.
  auto play = [this](float seconds) {
    // Frames are seconds * 60 rounded to the nearest whole number: 0.25 s gives 15.5, truncated to
    // 15 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame(1.0 / 60);
  };

  // At 60 percent the achievement is not yet complete, so no banner shows.
  center.reportAchievements({{"zorpa_lefty", 60, true}}, nullptr);
  frame();
  EXPECT_FALSE(banner->isShowing()) << "not complete yet";

  // Completed twice over, then another one: Lefty once, the Space Ninja after it.
  center.reportAchievements({{"zorpa_lefty", 100, true}}, nullptr);
  center.reportAchievements({{"zorpa_lefty", 100, true}}, nullptr);
  center.reportAchievements({{"zorpa_space_ninja", 100, true}}, nullptr);
  frame();
  ASSERT_TRUE(banner->isShowing());
  EXPECT_EQ(banner->title(), "Lefty");
  EXPECT_EQ(banner->waiting(), 1u);
  EXPECT_GE(banner->panelArea().minY(), window.height) << "it comes in from above the top edge";

  play(app::CompletionBanner::kSlideSeconds);
  const engine::Rect area = banner->panelArea();
  EXPECT_LT(area.maxY(), window.height);
  // Once slid in, the banner sits wholly inside the window's top fifth.
  EXPECT_GT(area.minY(), window.height * 0.8f);
  const engine::Color4B inside = pixel({area.minX() + 4, area.minY() + 4});
  EXPECT_LT(inside.b, 90) << "the dark panel over the sky-blue scene";
  // Ten points below the banner the scene's own blue shows, so the banner dims nothing.
  EXPECT_EQ(pixel({area.midX(), area.minY() - 10}).b, kSceneColour.b) << "no backdrop: the scene shows";
  savePNG("completion-banner.png");

  // A touch on the banner reaches the game, and an alert coming and going leaves the banner where it is.
  tap({area.midX(), area.midY()});
  EXPECT_EQ(game_->touches, 1);
  std::optional<Answer> answer;
  show({"OK"}, answer);
  frame();
  tap({layer_->buttonAreas()[0].midX(), layer_->buttonAreas()[0].midY()});
  ASSERT_TRUE(answer);
  frame();
  EXPECT_EQ(banner->title(), "Lefty");
  EXPECT_LT(pixel({area.minX() + 4, area.minY() + 4}).b, 90);

  // Showing and sliding out take Lefty off, and one more frame brings the next banner in.
  play(app::CompletionBanner::kShowSeconds + app::CompletionBanner::kSlideSeconds);
  frame(1.0 / 60);
  EXPECT_EQ(banner->title(), "Space Ninja");
  EXPECT_EQ(banner->waiting(), 0u);
  // Space Ninja slides in, shows and slides out, after which nothing is left to show.
  play(2 * app::CompletionBanner::kSlideSeconds + app::CompletionBanner::kShowSeconds);
  frame(1.0 / 60);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_EQ(pixel({area.minX() + 4, area.minY() + 4}).b, kSceneColour.b);
  // Clears the center's banner presenter before the center, a local, is destroyed.
  center.setCompletionBannerPresenter(nullptr);
}

}  // namespace
