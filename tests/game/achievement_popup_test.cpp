// The achievement popup on the score screen: the queue served one popup at a time, the last queued first, the
// menu back after the last OK; the popup's layout on this device; its buttons pressed with real touches.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "game/analytics_log.h"
#include "game/presentation_fixture.h"
#include "game/system_screen.h"
#include "nodes/skeleton_animation_node.h"
#include "os/localized_strings.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/random.h"
#include "profile/game_manager.h"
#include "services/game_center.h"
#include "shell/touch.h"
#include "support/log_capture.h"

namespace {

using engine::Vec2;

std::shared_ptr<data::Achievement> catalogued(const std::string& identifier) {
  return data::AssetManager::instance().achievements().at(identifier);
}

// How many numbers the shared random source gave out while the work ran (-1: more than 32).
template <class Work>
int randomDrawsDuring(Work work) {
  os::Random& random = os::Random::instance();
  random.seed(4242);
  std::vector<uint32_t> sequence(33);
  for (auto& value : sequence) value = random.next32();
  random.seed(4242);
  work();
  const auto found = std::find(sequence.begin(), sequence.end(), random.next32());
  return found == sequence.end() ? -1 : static_cast<int>(found - sequence.begin());
}

// The medals' reports go nowhere: the catalogue's progress stays as each test sets it.
class NoReports : public game::TrackingReports {
 public:
  void reportAchievementType(data::AchievementType, int) override {}
  void increaseAchievementIdentifier(const std::string&, int) override {}
  void reportAchievementIdentifier(const std::string&, int) override {}
  void reportScore(int64_t, const std::string&) override {}
};

class AchievementPopupTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    game->setTracking(std::make_shared<NoReports>());
    // A score screen with nothing queued by the run itself.
    game->_score = 40;
    game->enterMainMenu();
    runFrames(1);
  }
  void TearDown() override {
    // Signed out again: other tests' runs must not earn achievements.
    services::GameCenter::instance().signOut();
    os::MainQueue::instance().drain();
    PresentationTest::TearDown();
  }

  void queue(const std::vector<std::string>& identifiers) {
    for (const auto& identifier : identifiers) game->_achievementsGotOnThisRun.push_back(catalogued(identifier));
  }

  // The popups standing on the layer now.
  std::vector<std::shared_ptr<engine::Sprite>> visiblePopups() const {
    std::vector<std::shared_ptr<engine::Sprite>> found;
    for (const auto& popup : childrenOf<engine::Sprite>(*game))
      if (popup->zOrder() == 2 && popup->isVisible()) found.push_back(popup);
    return found;
  }
  engine::Node& popup() const { return *game->_achievementNode; }
  engine::Menu& buttons() const { return *firstChildOf<engine::Menu>(popup()); }
  std::shared_ptr<engine::MenuItemSprite> button(size_t index) const {
    return std::dynamic_pointer_cast<engine::MenuItemSprite>(buttons().children().at(index));
  }
  std::string shownName() const {
    for (const auto& label : childrenOf<nodes::DoubleStrokedLabel>(popup()))
      if (label->fontSize() == 35 * r) return label->string();
    return "";
  }
  template <class Label>
  std::shared_ptr<Label> labelAt(float y) const {
    for (const auto& label : childrenOf<Label>(popup()))
      if (label->position().y == y) return label;
    return nullptr;
  }

  // A tap through the engine's touch dispatch, as the shell delivers it, at a point in GL points.
  void tapAt(Vec2 point) {
    engine::Director& director = engine::Director::instance();
    const shell::Touch touch{7, point.x, h - point.y, point.x, h - point.y};
    director.handleTouches(shell::TouchPhase::Began, {touch});
    runFrames(1);
    director.handleTouches(shell::TouchPhase::Ended, {touch});
    runFrames(1);
  }
  void tapButton(size_t index) {
    const engine::Rect box = button(index)->worldBoundingBox();
    tapAt({box.midX(), box.midY()});
  }
};

TEST_F(AchievementPopupTest, QueuedAchievementsPopUpOneAtATimeLastQueuedFirstThenTheMenuReturns) {
  // The bundled "achievement" sound has a fixed pitch; this stand-in draws one random number per play.
  audio::AudioManager& sound = audio::AudioManager::instance();
  const audio::SoundEffectTable bundled = sound.effectNames();
  audio::SoundEffectTable counted = bundled;
  auto effect = std::make_shared<audio::SoundEffect>();
  effect->setEffectNames({"achievement"});
  effect->setModulation(0.1f);
  counted["achievementnormal"] = effect;
  sound.setEffectNames(counted);

  const struct {
    std::vector<std::string> queued;
    std::vector<std::string> shown;  // names, in the order they pop up
  } cases[] = {
      {{}, {}},
      {{"zorpa_lefty"}, {"Lefty"}},
      {{"zorpa_lefty", "zorpa_space_ninja", "zorpa_1_overdrive"}, {"Overdrive", "Space Ninja", "Lefty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.queued.size() << " queued");
    queue(c.queued);
    game->_menuNode->setVisible(false);  // as the score screen's set-up leaves it before the chain starts
    EXPECT_EQ(randomDrawsDuring([&] { game->showNewAchievementFromStack(); }), c.shown.empty() ? 0 : 1);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      ASSERT_EQ(visiblePopups().size(), 1u) << "popup " << i;
      EXPECT_EQ(visiblePopups()[0], game->_achievementNode);
      EXPECT_EQ(shownName(), c.shown[i]);
      EXPECT_FALSE(game->_menuNode->isVisible());
      EXPECT_EQ(game->_achievementsGotOnThisRun.size(), c.shown.size() - i - 1);
      const int sounds = randomDrawsDuring([&] { button(1)->activate(); });
      EXPECT_EQ(sounds, i + 1 < c.shown.size() ? 1 : 0) << "the next popup plays the sound, the menu does not";
    }
    EXPECT_TRUE(visiblePopups().empty());
    EXPECT_TRUE(game->_menuNode->isVisible());
    EXPECT_TRUE(game->_achievementsGotOnThisRun.empty());
  }
  sound.setEffectNames(bundled);
}

TEST_F(AchievementPopupTest, ScoreScreenStartsTheChainWithTheMedalItQueued) {
  auto medal = catalogued("zorpa_silver_medal");
  medal->achieved = true;
  medal->shown = false;
  queue({"zorpa_lefty"});
  game->_score = 260;
  game->enterMainMenu();
  // The medal was queued last, so it comes first.
  EXPECT_EQ(shownName(), "Silver Medal");
  EXPECT_TRUE(medal->shown);
  EXPECT_FALSE(game->_menuNode->isVisible());
  EXPECT_TRUE(game->_scoreScreenNode->isVisible()) << "the score screen is ready behind the popup";
  runFrames(40);
  tapButton(1);
  EXPECT_EQ(shownName(), "Lefty");
  runFrames(40);
  tapButton(1);
  EXPECT_TRUE(visiblePopups().empty());
  EXPECT_TRUE(game->_menuNode->isVisible());
  medal->achieved = medal->shown = false;
}

TEST_F(AchievementPopupTest, WithoutItsWindowFrameNoPopupStandsAndTheMenuComesBack) {
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
  const auto window = frames.spriteFrameByName("achievements_bg");
  ASSERT_TRUE(window);
  frames.removeSpriteFrameByName("achievements_bg");
  queue({"zorpa_lefty"});
  game->_menuNode->setVisible(false);
  // The engine names a missing frame once a process; forget what earlier tests had it name.
  os::logRepeatCounts();
  {
    testing_support::LogCapture log;
    game->showNewAchievementFromStack();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: no sprite frame named achievements_bg",
                                                     "Achievement popup: no window frame for zorpa_lefty"}));
  }
  frames.addSpriteFrame(window, "achievements_bg");
  EXPECT_TRUE(visiblePopups().empty());
  EXPECT_TRUE(game->_menuNode->isVisible());
}

TEST_F(AchievementPopupTest, LayoutOnThisDevice) {
  // Two copies of one achievement: with and without the second description line.
  auto withLine = std::make_shared<data::Achievement>(*catalogued("zorpa_space_ninja"));
  auto withoutLine = std::make_shared<data::Achievement>(*withLine);
  withoutLine->postDescription = "";
  for (const auto& achievement : {withLine, withoutLine}) {
    SCOPED_TRACE(achievement->postDescription.empty() ? "without a second line" : "with a second line");
    game->_achievementsGotOnThisRun = {achievement};
    game->showNewAchievementFromStack();
    engine::Node& window = popup();
    const float W = window.contentSize().width, H = window.contentSize().height;
    const auto frame = engine::SpriteFrameCache::instance().spriteFrameByName("achievements_bg");
    ASSERT_TRUE(frame);
    EXPECT_EQ(game->_achievementNode->displayFrame(), frame);
    EXPECT_EQ(window.parent(), game.get());
    EXPECT_EQ(window.anchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(window.position(), (Vec2{w / 2, 0}));
    // Tall enough for the heading, on the screen's bottom edge.
    EXPECT_GT(H, 410 * r);
    EXPECT_LE(H, h);

    const auto& glow = *game->_rotatingAchievementBg;
    EXPECT_EQ(glow.parent(), &window);
    EXPECT_EQ(glow.position(), (Vec2{W / 2, H / 2 - 25 * r}));
    EXPECT_EQ(glow.anchorPoint(), (Vec2{0.5f, 0.5f}));

    const auto heading = labelAt<nodes::StrokedLabel>(410 * r);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->string(), os::localizedString("achievement_unlocked"));
    EXPECT_EQ(heading->fontSize(), static_cast<int>(20 * r));
    EXPECT_EQ(heading->outlineSize(), static_cast<int>(3 * r));
    EXPECT_FLOAT_EQ(heading->position().x, W / 2);

    const auto name = labelAt<nodes::DoubleStrokedLabel>(360 * r);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->string(), "Space Ninja");
    EXPECT_EQ(name->fontName(), "Gomo");
    EXPECT_FLOAT_EQ(name->fontSize(), 35 * r);
    EXPECT_EQ(name->textColor(), (engine::Color3B{255, 69, 69}));
    EXPECT_FLOAT_EQ(name->outline1Size(), 0.5f * r);
    EXPECT_FLOAT_EQ(name->outline2Size(), 3 * r);

    // The icon is the frame named by the identifier; the sparkle is drawn over it at the same place.
    const Vec2 iconAt{W / 2, 255 * r};
    const auto& children = window.children();
    const auto icon = std::find_if(children.begin(), children.end(), [&](const auto& child) {
      auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
      return sprite &&
             sprite->displayFrame() == engine::SpriteFrameCache::instance().spriteFrameByName("zorpa_space_ninja");
    });
    ASSERT_NE(icon, children.end());
    EXPECT_EQ((*icon)->position(), iconAt);
    const auto sparkle = std::find_if(icon, children.end(), [](const auto& child) {
      return std::dynamic_pointer_cast<nodes::SkeletonAnimationNode>(child) != nullptr;
    });
    ASSERT_NE(sparkle, children.end());
    EXPECT_EQ((*sparkle)->position(), iconAt);
    auto& blink = static_cast<nodes::SkeletonAnimationNode&>(**sparkle);
    ASSERT_TRUE(blink.state().current(0));
    EXPECT_EQ(blink.state().current(0)->animation->name(), "blink");
    EXPECT_TRUE(blink.state().current(0)->loop);

    const auto first = labelAt<nodes::StrokedLabel>(160 * r);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->string(), achievement->preDescription);
    EXPECT_EQ(first->fontSize(), static_cast<int>(19 * r));
    EXPECT_EQ(first->outlineSize(), static_cast<int>(3 * r));
    const auto second = labelAt<nodes::StrokedLabel>(130 * r);
    if (achievement->postDescription.empty()) {
      EXPECT_FALSE(second);
    } else {
      ASSERT_TRUE(second);
      EXPECT_EQ(second->string(), "\"Say hi to the moon.\"");
      EXPECT_EQ(second->fontName(), "Marker Felt");
      EXPECT_EQ(second->fontSize(), static_cast<int>(17 * r));
      EXPECT_EQ(second->outlineSize(), static_cast<int>(2 * r));
      EXPECT_EQ(second->color(), (engine::Color3B{255, 69, 69}));
    }

    // Achievements, OK and share, in that order in one menu.
    EXPECT_EQ(buttons().position(), (Vec2{0, 0}));
    ASSERT_EQ(buttons().children().size(), 3u);
    const Vec2 places[] = {{W / 2 - 110 * r, 40 * r}, {W / 2, 50 * r}, {W / 2 + 110 * r, 40 * r}};
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(button(i)) << i;
      EXPECT_EQ(button(i)->position(), places[i]) << i;
      EXPECT_EQ(button(i)->anchorPoint(), (Vec2{0.5f, 0.5f})) << i;
    }
    const auto ok = firstChildOf<nodes::DoubleStrokedLabel>(*button(1));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->string(), "OK!");
    EXPECT_FLOAT_EQ(ok->fontSize(), 50 * r);
    EXPECT_EQ(ok->textColor(), (engine::Color3B{9, 158, 84}));
    EXPECT_EQ(ok->position(), (Vec2{70 * r, 35 * r}));

    // The icon pops in (0.5, then 1.3, then 1.0) while the glow turns 30 degrees a second.
    const float turned = glow.rotation();
    const struct {
      int frames;
      float iconScale;
    } pop[] = {{9, 0.5f}, {9, 1.3f}, {18, 1.0f}};
    for (const auto& step : pop) {
      runFrames(step.frames);
      EXPECT_NEAR((*icon)->scale(), step.iconScale, 1e-3);
    }
    EXPECT_NEAR(glow.rotation() - turned, 30 * 36 / 60.0f, 1e-3);
    button(1)->activate();
  }
}

TEST_F(AchievementPopupTest, GameCenterAndShareOpenTheirScreensOverThePopupAndSendNoEventOnlyOkMovesOn) {
  services::GameCenter& gameCenter = services::GameCenter::instance();
  gameCenter.setAuthenticateHandler([](auto, const auto&) {});
  os::MainQueue::instance().drain();
  queue({"zorpa_lefty", "zorpa_space_ninja"});
  game->showNewAchievementFromStack();
  runFrames(40);
  const auto first = game->_achievementNode;

  // A tap beside the buttons does nothing: the layer declines every touch while a popup stands.
  tapAt({w / 2, h - 10 * r});
  EXPECT_EQ(game->state(), game::GameStateMenu);
  EXPECT_TRUE(first->isVisible());

  const size_t events = testing_support::analyticsLogLines().size();
  const struct {
    const char* button;
    size_t index;
    size_t closeButton;  // of the screen it opens: done, or cancel
  } leaveInPlace[] = {{"achievements", 0, 0}, {"share", 2, 1}};
  for (const auto& press : leaveInPlace) {
    SCOPED_TRACE(press.button);
    tapButton(press.index);
    const auto screen = firstChildOf<game::SystemScreen>(*game->parent());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isPresented());
    const engine::Rect close = screen->buttonAreas().at(press.closeButton);
    tapAt({close.midX(), close.midY()});
    EXPECT_FALSE(firstChildOf<game::SystemScreen>(*game->parent()));
    EXPECT_EQ(game->_achievementNode, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(game->_achievementsGotOnThisRun.size(), 1u);
    EXPECT_FALSE(game->_menuNode->isVisible());
  }
  EXPECT_EQ(testing_support::analyticsLogLines().size(), events) << "the popup's buttons send no analytics event";

  tapButton(1);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(shownName(), "Lefty");
  EXPECT_EQ(visiblePopups().size(), 1u);
}

TEST_F(AchievementPopupTest, RenderedOverTheScoreScreen) {
  queue({"zorpa_10_hit_combo"});
  game->showNewAchievementFromStack();
  runFrames(60);
  const engine::Image frame = saveFrame("achievement-popup");
  ASSERT_GT(frame.width, 0);
  const float scale = frame.height / h;
  // The window covers the bottom of the screen around the icon, where the sky would show otherwise.
  const engine::Color4B icon = pixelAt(frame, static_cast<int>(w / 2 * scale), static_cast<int>((h - 255 * r) * scale));
  EXPECT_EQ(icon.a, 255);
  const engine::Color4B sky{38, 70, 101, 255};
  EXPECT_FALSE(std::abs(icon.r - sky.r) < 12 && std::abs(icon.g - sky.g) < 12 && std::abs(icon.b - sky.b) < 12);
}

}  // namespace
