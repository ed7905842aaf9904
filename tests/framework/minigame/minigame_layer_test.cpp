// Minigame kinds, plays and the minigame layer on the engine core: the random choice of a picture asset, the
// values a play copies, the atlas counts the layer keeps balanced, the introduction shown once per kind, and
// the countdown's clock and digits.
#include "framework/minigame/minigame_layer.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/label_ttf.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "os/localized_strings.h"
#include "os/random.h"
#include "support/log_capture.h"

namespace {

// Builds a picture or text asset with an optional name and a type word. The optional value is
// stored under "time", which the countdown tests use as the second a picture belongs to.
std::shared_ptr<framework::minigame::MinigameAsset> asset(
    std::optional<std::string> name, const std::string& type,
    std::optional<framework::minigame::MinigameValue> time = std::nullopt) {
  auto result = std::make_shared<framework::minigame::MinigameAsset>();
  result->name = std::move(name);
  result->type = type;
  if (time) result->values["time"] = *time;
  return result;
}

// Reads the asset manager's count for the atlas path of the given name; an atlas that is not
// registered counts as 0.
int atlasCount(const std::string& name) {
  const auto counts = data::AssetManager::instance().registeredAtlases();
  auto it = counts.find(data::AssetManager::atlasPathForFile(name));
  return it == counts.end() ? 0 : it->second;
}

// A frame of its own rectangle, so that each is told apart on a sprite.
std::shared_ptr<engine::SpriteFrame> addFrame(const std::string& name, float x) {
  // The texture is null because only the frame's identity matters; each test removes its frames
  // from the shared cache when it ends.
  auto frame = engine::SpriteFrame::createWithTexture(nullptr, engine::Rect{x, 0, 1, 1});
  engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
  return frame;
}

TEST(MiniGameTypeTest, NewTypeHasTheDefaults) {
  const framework::minigame::MiniGameType type;
  // A new type starts with a fuel reward of 8, a fuel penalty of 3, a multiplier reward of 0.5 and
  // the multiplier penalty on. The other counts and percentages are expected to be 0, and its name
  // and lists empty.
  EXPECT_FLOAT_EQ(type.fuelReward, 8);
  EXPECT_FLOAT_EQ(type.fuelPenalty, 3);
  EXPECT_FLOAT_EQ(type.multiplierReward, 0.5f);
  EXPECT_TRUE(type.multiplierPenalty);
  EXPECT_EQ(type.levels + type.runAmount + type.roadType + type.moneyReward + type.scoreReward, 0);
  EXPECT_FLOAT_EQ(type.fuelPercentageReward + type.fuelPercentagePenalty, 0);
  EXPECT_TRUE(type.name.empty() && type.atlases.empty() && type.mapIcons.empty());
}

TEST(MiniGameTypeTest, PictureOfATypeWordIsChosenAtRandomAmongExactMatches) {
  framework::minigame::MiniGameType type;
  type.textureAssets = {asset("car_a", "car"), asset("car_b", "car"), asset("car_upper", "Car"), asset("car_c", "car"),
                        asset("truck", "truck")};
  // "truck" has one asset, so it is returned without a random draw.
  EXPECT_EQ(type.textureOfType("truck"), "truck") << "a single match needs no draw";
  // The type word must match exactly, including case, so "CAR" finds nothing, and the "Car" asset
  // is never a candidate for "car".
  EXPECT_EQ(type.textureOfType("CAR"), "");
  EXPECT_EQ(type.textureOfType("bus"), "");

  // The choice is the draw modulo the number of matches.
  os::Random::instance().seed(7);
  // Thirty draws are recorded from seed 7, then the generator is reseeded, so textureOfType
  // consumes the same sequence. The candidates are car_a, car_b and car_c in list order; a draw of
  // 10 gives 10 % 3 = 1, car_b.
  std::vector<uint32_t> draws;
  for (int i = 0; i < 30; ++i) draws.push_back(os::Random::instance().next32());
  os::Random::instance().seed(7);
  const std::string byIndex[] = {"car_a", "car_b", "car_c"};
  std::set<std::string> seen;
  for (uint32_t draw : draws) {
    const std::string name = type.textureOfType("car");
    EXPECT_EQ(name, byIndex[draw % 3]);
    seen.insert(name);
  }
  // Thirty draws from this seed are expected to reach each of the three indices.
  EXPECT_EQ(seen.size(), 3u) << "every variant comes up";
}

TEST(MiniGameTypeTest, SpriteFrameOfTypeNeedsTheFrameInTheCache) {
  framework::minigame::MiniGameType type;
  type.textureAssets = {asset("mgtest_registered", "here"), asset("mgtest_unregistered", "gone")};
  auto frame = addFrame("mgtest_registered", 3);
  // The frame is looked up in the shared cache by the chosen asset's name. "gone" names a frame
  // that was never added, and "none" has no asset at all; both give null.
  EXPECT_EQ(type.spriteFrameOfType("here"), frame);
  EXPECT_EQ(type.spriteFrameOfType("gone"), nullptr);
  EXPECT_EQ(type.spriteFrameOfType("none"), nullptr);
  engine::SpriteFrameCache::instance().removeSpriteFrameByName("mgtest_registered");
}

TEST(MiniGameTest, SetTypeCopiesTheValuesAndKeepsOnlyAWeakLink) {
  auto type = std::make_shared<framework::minigame::MiniGameType>();
  type->fuelReward = 5;
  type->fuelPenalty = 1.5f;
  type->fuelPercentageReward = 10;
  type->fuelPercentagePenalty = 20;
  type->moneyReward = 25;
  type->scoreReward = 30;
  type->multiplierReward = 0.75f;
  type->multiplierPenalty = false;
  framework::minigame::MiniGame game;
  EXPECT_FLOAT_EQ(game.fuelReward, 8);
  // Before setType the play has the default fuel reward of 8; setType copies each reward and
  // penalty value from the type.
  game.setType(type);
  EXPECT_EQ(game.type(), type);
  EXPECT_FLOAT_EQ(game.fuelReward, 5);
  EXPECT_FLOAT_EQ(game.fuelPenalty, 1.5f);
  EXPECT_FLOAT_EQ(game.fuelPercentageReward, 10);
  EXPECT_FLOAT_EQ(game.fuelPercentagePenalty, 20);
  EXPECT_EQ(game.moneyReward, 25);
  EXPECT_EQ(game.scoreReward, 30);
  EXPECT_FLOAT_EQ(game.multiplierReward, 0.75f);
  EXPECT_FALSE(game.multiplierPenalty);
  EXPECT_EQ(game.victoryState, framework::minigame::MiniGameVictoryNone);
  // The play holds the type only weakly: once the last owner lets go, type() is null, but the
  // copied values remain.
  type.reset();
  EXPECT_EQ(game.type(), nullptr);
  EXPECT_FLOAT_EQ(game.fuelReward, 5);
}

struct PlainCore : framework::minigame::TopViewMiniGameCore {};
// ListeningCore also implements the approaching-part interface; PlainCore does not.
struct ListeningCore : framework::minigame::TopViewMiniGameCore, framework::minigame::TopViewMiniGameApproachingPart {
  void approachingPart(const std::shared_ptr<void>&, float) override {}
};

TEST(MiniGameTest, TopViewPlayNotesWhetherItsCoreListensForParts) {
  framework::minigame::TopViewMiniGame game;
  EXPECT_TRUE(game.roadParts.empty());
  EXPECT_FALSE(game.finished);
  game.setCore(std::make_shared<ListeningCore>());
  // setCore records whether the new core listens for approaching parts, and a later setCore
  // replaces that answer.
  EXPECT_TRUE(game.crtApproachingPart());
  game.setCore(std::make_shared<PlainCore>());
  EXPECT_FALSE(game.crtApproachingPart());
  EXPECT_NE(game.core(), nullptr);
}

// A minigame screen that counts its plays' starts.
class CountingLayer : public framework::minigame::MiniGameLayer {
 public:
  using framework::minigame::MiniGameLayer::MiniGameLayer;
  // Counts calls instead of starting a game, so the tests can see when the introduction hands over
  // to the play.
  void beginMinigame() override { ++begun; }
  int begun = 0;

  engine::Sprite* clock() const { return _timerSprite.get(); }
  engine::Sprite* digit() const { return _timeNumberSprite.get(); }
  // Reports whether the layer has loaded the shared minigame assets; the tests use it to check
  // that enableTimer loads them only once.
  bool sharedLoaded() const { return sharedAssetsLoaded(); }
  // A clock of the subclass's own, without enableTimer (and so without the shared assets or a digit).
  void useOwnClock() {
    // The clock is hidden and added as a child without enableTimer, so the shared assets are not
    // loaded and no digit is made.
    _timerSprite = engine::Sprite::create();
    _timerSprite->setVisible(false);
    addChild(_timerSprite);
  }
};

class MiniGameLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sharedType = std::make_shared<framework::minigame::MiniGameType>();
    sharedType->name = "shared";
    // The shared assets are a play of their own type, whose atlas "mgtest_shared" is loaded only
    // when a layer needs the countdown.
    sharedType->atlases = {"mgtest_shared"};
    shared = std::make_shared<framework::minigame::MiniGame>();
    shared->setType(sharedType);
    data::AssetManager::instance().setSharedMinigameAssets(shared);

    type = std::make_shared<framework::minigame::MiniGameType>();
    type->name = "alpha";
    type->atlases = {"mgtest_alpha", "mgtest_common"};
    // A fuel reward that differs from the default of 8 shows that the layer uses this very
    // instance.
    type->fuelReward = 5;
    instance = std::make_shared<framework::minigame::MiniGame>();
    instance->setType(type);
  }
  // The shared assets live in the global asset manager, so they are cleared to keep them from
  // reaching the next test.
  void TearDown() override { data::AssetManager::instance().setSharedMinigameAssets(nullptr); }

  // Runs one frame of the engine with the layer on stage.
  static void frame(float dt) { engine::Director::instance().mainLoop(dt); }

  std::shared_ptr<framework::minigame::MiniGameType> sharedType;
  std::shared_ptr<framework::minigame::MiniGame> shared;
  std::shared_ptr<framework::minigame::MiniGameType> type;
  std::shared_ptr<framework::minigame::MiniGame> instance;
};

TEST_F(MiniGameLayerTest, AtlasesOfTheInstanceAndSharedAssetsAreBalanced) {
  testing_support::LogCapture log;
  {
    // Creating a layer with an instance registers each atlas of the instance's type once.
    auto layer = std::make_shared<CountingLayer>(instance);
    EXPECT_FLOAT_EQ(layer->minigameInstance()->fuelReward, 5);
    EXPECT_EQ(atlasCount("mgtest_alpha"), 1);
    EXPECT_EQ(atlasCount("mgtest_common"), 1);
    EXPECT_FALSE(layer->sharedLoaded());
    layer->enableTimer();
    // The second enableTimer does not load the shared assets again.
    layer->enableTimer();
    EXPECT_TRUE(layer->sharedLoaded());
    EXPECT_EQ(atlasCount("mgtest_shared"), 1) << "loaded once however often the timer is enabled";
  }
  // Destroying the layer releases every atlas it registered, those of the shared assets included.
  EXPECT_EQ(atlasCount("mgtest_alpha"), 0);
  EXPECT_EQ(atlasCount("mgtest_common"), 0);
  EXPECT_EQ(atlasCount("mgtest_shared"), 0);

  // An instance set after creation loaded nothing, so it unloads nothing.
  {
    auto layer = std::make_shared<CountingLayer>();
    // setMinigameInstance registers nothing, and the layer's destruction must log no unregistering
    // error.
    layer->setMinigameInstance(instance);
  }
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("Error unregistering"), std::string::npos) << line;
}

TEST_F(MiniGameLayerTest, EachEnableTimerAddsANewClockAndDigitWhichTheCountdownDrives) {
  sharedType->textureAssets = {asset("mgtest_clock_4", "mgclock", 4), asset("mgtest_num_3", "mgnumber", 3)};
  auto clockFrame = addFrame("mgtest_clock_4", 1);
  auto digitFrame = addFrame("mgtest_num_3", 2);
  CountingLayer layer;
  layer.enableTimer();
  const auto firstClock = layer.clock();
  const auto firstDigit = layer.digit();
  // The value is cleared so the check below shows that the second enableTimer sets it to 1 again.
  layer.introTimer = 0;
  layer.enableTimer();
  EXPECT_FLOAT_EQ(layer.introTimer, 1);
  ASSERT_NE(layer.clock(), firstClock);
  ASSERT_NE(layer.digit(), firstDigit);

  // Both pairs stay as children in the order they were added, clock before digit.
  const std::vector<engine::Node*> expectedChildren{firstClock, firstDigit, layer.clock(), layer.digit()};
  std::vector<engine::Node*> children;
  for (const auto& child : layer.children()) children.push_back(child.get());
  EXPECT_EQ(children, expectedChildren) << "the earlier pair stays; each pair is added clock first";
  for (engine::Node* child : children) {
    EXPECT_EQ(child->zOrder(), framework::minigame::MiniGameLayer::kOverlayZOrder);
    EXPECT_FALSE(child->isVisible());
  }
  const engine::Size window = engine::Director::instance().winSize();
  EXPECT_EQ(layer.clock()->anchorPoint(), (engine::Vec2{1, 1}));
  // The clock is anchored at its top-right corner 20 points in from the right edge; the digit sits
  // 40 points in from that edge.
  EXPECT_EQ(layer.clock()->position(), (engine::Point{window.width - 20, 92}));
  EXPECT_EQ(layer.digit()->position(), (engine::Point{window.width - 40, 140}));

  // Only the newest pair follows the countdown; the first pair stays hidden and its clock never
  // gets a frame.
  layer.updateTimer(4);
  layer.updateTimer(3);
  EXPECT_TRUE(layer.clock()->isVisible());
  EXPECT_TRUE(layer.digit()->isVisible());
  EXPECT_EQ(layer.clock()->displayFrame(), clockFrame);
  EXPECT_EQ(layer.digit()->displayFrame(), digitFrame);
  EXPECT_FALSE(firstClock->isVisible());
  EXPECT_FALSE(firstDigit->isVisible());
  EXPECT_EQ(firstClock->displayFrame(), nullptr);
  for (const char* name : {"mgtest_clock_4", "mgtest_num_3"})
    engine::SpriteFrameCache::instance().removeSpriteFrameByName(name);
}

TEST_F(MiniGameLayerTest, WithoutSharedAssetsTheCountdownStaysOff) {
  data::AssetManager::instance().setSharedMinigameAssets(nullptr);
  testing_support::LogCapture log;
  CountingLayer layer;
  layer.enableTimer();
  // With no shared assets, enableTimer logs this one line and makes no clock.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Vrok Error: Cannot load shared minigame assets."}));
  EXPECT_EQ(layer.clock(), nullptr);
  layer.updateTimer(2);
  EXPECT_TRUE(layer.children().empty());
  // Without a clock, updateTimer adds no children and introTimer stays 0.
  EXPECT_FLOAT_EQ(layer.introTimer, 0);
}

TEST_F(MiniGameLayerTest, IntroductionShowsOncePerTypeThenTheGameBegins) {
  type->textAssets = {asset("First intro", "intro"), asset("Race & win", "intro"), asset("Hint", "hint")};
  auto scene = engine::Scene::create();
  auto first = std::make_shared<CountingLayer>(instance);
  first->minigameType = type;
  scene->addChild(first);
  engine::Director::instance().runWithScene(scene);
  // One frame with zero time puts the scene on stage before the introduction is shown.
  frame(0);

  first->enableTimer();
  first->showIntroText();
  // The first showIntroText for a type raises its run count to 1.
  EXPECT_EQ(type->runAmount, 1);
  auto intro =
      std::dynamic_pointer_cast<engine::LabelTTF>(first->getChildByTag(framework::minigame::MiniGameLayer::kIntroTag));
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->string(), "Race & win") << "the last intro asset";
  // After 0.6 seconds the introduction is still up and the game has not begun.
  frame(0.6f);
  EXPECT_NE(first->getChildByTag(framework::minigame::MiniGameLayer::kIntroTag), nullptr);
  EXPECT_EQ(first->begun, 0);
  // By 1.2 seconds the introduction is removed and beginMinigame has run once.
  frame(0.6f);
  EXPECT_EQ(first->getChildByTag(framework::minigame::MiniGameLayer::kIntroTag), nullptr);
  EXPECT_EQ(first->begun, 1);
  frame(0.5f);
  EXPECT_EQ(first->begun, 1) << "the introduction's timer has stopped";

  auto second = std::make_shared<CountingLayer>();
  second->minigameType = type;
  // The type has already run once, so a second layer shows no introduction and begins at once.
  second->showIntroText();
  EXPECT_EQ(second->begun, 1);
  EXPECT_EQ(second->getChildByTag(framework::minigame::MiniGameLayer::kIntroTag), nullptr);
  EXPECT_EQ(type->runAmount, 1);

  // Without an intro asset, the localized text of "intro_text".
  auto other = std::make_shared<framework::minigame::MiniGameType>();
  auto third = std::make_shared<CountingLayer>();
  third->minigameType = other;
  scene->addChild(third);
  // The third layer uses a type with no text assets; its introduction falls back to the localized
  // "intro_text".
  third->showIntroText();
  auto fallback =
      std::dynamic_pointer_cast<engine::LabelTTF>(third->getChildByTag(framework::minigame::MiniGameLayer::kIntroTag));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->string(), os::localizedString("intro_text"));
  frame(0.01f);
  // This layer has no countdown, so the first frame is enough to remove the introduction and
  // begin.
  EXPECT_EQ(third->begun, 1) << "without a countdown the introduction goes at the first frame";
  // Ending the director takes the scene off the stage for the following tests.
  engine::Director::instance().end();
}

// The introduction is the name of the type's last "intro" text asset that has one, an empty name too; an asset
// without a name leaves the text before it.
TEST_F(MiniGameLayerTest, IntroTextIsTheLastIntroNameGivenEvenAnEmptyOne) {
  const std::string localized = os::localizedString("intro_text");
  const struct {
    const char* what;
    std::vector<std::shared_ptr<framework::minigame::MinigameAsset>> assets;
    std::string shown;
  } cases[] = {
      {"no intro asset", {asset("Hint", "hint")}, localized},
      {"one without a name", {asset(std::nullopt, "intro")}, localized},
      {"the last one", {asset("First", "intro"), asset("Second", "intro"), asset("Hint", "hint")}, "Second"},
      {"an empty name wins", {asset("First", "intro"), asset("", "intro")}, ""},
      {"an empty name is passed by a later one", {asset("", "intro"), asset("Later", "intro")}, "Later"},
      {"a missing name leaves the one before", {asset("First", "intro"), asset(std::nullopt, "intro")}, "First"},
      {"the type word matches exactly", {asset("First", "intro"), asset("Other", "Intro")}, "First"},
  };
  // Each case gets a fresh type and layer, so no run count or intro label carries over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto kind = std::make_shared<framework::minigame::MiniGameType>();
    kind->textAssets = c.assets;
    CountingLayer layer;
    layer.minigameType = kind;
    layer.showIntroText();
    auto intro =
        std::dynamic_pointer_cast<engine::LabelTTF>(layer.getChildByTag(framework::minigame::MiniGameLayer::kIntroTag));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->string(), c.shown);
  }
}

TEST_F(MiniGameLayerTest, CountdownShowsTheClockFromFourAndTheDigitsThreeToOne) {
  // The clock has pictures for 4, 3, 1 and 0, plus one with no time and one for 2 whose frame is
  // never added. The digit pictures are for 3, 2 and 1, and the 2 is given as a string.
  sharedType->textureAssets = {
      asset("mgtest_clock_4", "mgclock", 4),    asset("mgtest_clock_3", "mgclock", 3),
      asset("mgtest_clock_1", "mgclock", 1.0f), asset("mgtest_clock_0", "mgclock", 0),
      asset("mgtest_clock_x", "mgclock"),       asset("mgtest_missing", "mgclock", 2),
      asset("mgtest_num_3", "mgnumber", 3),     asset("mgtest_num_2", "mgnumber", std::string("2")),
      asset("mgtest_num_1", "mgnumber", 1),     asset("mgtest_other", "mgother", 3)};
  std::map<std::string, std::shared_ptr<engine::SpriteFrame>> frames;
  float x = 0;
  for (const char* name : {"mgtest_clock_4", "mgtest_clock_3", "mgtest_clock_1", "mgtest_clock_0", "mgtest_clock_x",
                           "mgtest_num_3", "mgtest_num_2", "mgtest_num_1", "mgtest_other"}) {
    // Each frame gets its own x from 1 to 9, so each is told apart in the checks.
    frames[name] = addFrame(name, ++x);
  }
  CountingLayer layer;
  // Before enableTimer there is no clock, and updateTimer creates none.
  layer.updateTimer(3);
  EXPECT_EQ(layer.clock(), nullptr) << "nothing before the timer is enabled";
  layer.enableTimer();
  EXPECT_FLOAT_EQ(layer.introTimer, 1);
  auto clock = layer.clock();
  auto digit = layer.digit();
  EXPECT_EQ(clock->anchorPoint(), (engine::Vec2{1, 1}));

  // Each step is applied in order to the same clock and digit, so a step that sets no new frame
  // keeps the previous one. The clock appears at 4, and the digit shows 3 down to 1 and is hidden
  // at 0. Fractional values such as 3.2 or 0.4 keep the frame already shown.
  const struct {
    float secondsLeft;
    bool clockShown;
    bool digitShown;
    const char* clockFrame;  // null: none set yet
    const char* digitFrame;
  } steps[] = {
      {4.5f, false, false, nullptr, nullptr},
      {4.0f, true, false, "mgtest_clock_4", nullptr},
      {3.2f, true, false, "mgtest_clock_4", nullptr},
      {3.0f, true, true, "mgtest_clock_3", "mgtest_num_3"},
      {2.5f, true, true, "mgtest_clock_3", "mgtest_num_3"},
      {2.0f, true, true, "mgtest_clock_3", "mgtest_num_2"},  // the clock's frame for 2 is not in the cache
      {1.0f, true, true, "mgtest_clock_1", "mgtest_num_1"},
      {0.4f, true, true, "mgtest_clock_1", "mgtest_num_1"},
      {0.0f, true, false, "mgtest_clock_0", "mgtest_num_1"},
      {5.0f, true, false, "mgtest_clock_0", "mgtest_num_1"},  // the clock is never hidden again
  };
  for (const auto& step : steps) {
    layer.updateTimer(step.secondsLeft);
    SCOPED_TRACE(step.secondsLeft);
    EXPECT_EQ(clock->isVisible(), step.clockShown);
    EXPECT_EQ(digit->isVisible(), step.digitShown);
    // A null name in the table means no frame has been set on that sprite yet.
    EXPECT_EQ(clock->displayFrame(), step.clockFrame ? frames[step.clockFrame] : nullptr);
    EXPECT_EQ(digit->displayFrame(), step.digitFrame ? frames[step.digitFrame] : nullptr);
  }
  // The frames are removed so the shared cache is empty of them for later tests.
  for (const auto& [name, frame] : frames) engine::SpriteFrameCache::instance().removeSpriteFrameByName(name);
}

// A subclass's own clock, set up without enableTimer and so without a digit, takes the pictures of the shared
// assets the service holds; the digit's pictures have no sprite to go to.
TEST_F(MiniGameLayerTest, AClockOfTheSubclassOwnTakesTheSharedPictures) {
  sharedType->textureAssets = {asset("mgtest_clock_4", "mgclock", 4), asset("mgtest_num_3", "mgnumber", 3)};
  auto clockFrame = addFrame("mgtest_clock_4", 1);
  addFrame("mgtest_num_3", 2);
  CountingLayer layer;
  // The subclass's own clock is set up here, so enableTimer is never called and the shared assets
  // are not loaded.
  layer.useOwnClock();
  EXPECT_FALSE(layer.sharedLoaded());
  // updateTimer still shows that clock and gives it the shared assets' picture for 4.
  layer.updateTimer(4);
  EXPECT_TRUE(layer.clock()->isVisible());
  EXPECT_EQ(layer.clock()->displayFrame(), clockFrame);
  layer.updateTimer(3);
  // At 3 there is no digit sprite, so the digit picture goes nowhere.
  EXPECT_EQ(layer.digit(), nullptr);
  EXPECT_EQ(layer.clock()->displayFrame(), clockFrame) << "no clock picture for 3: the clock keeps its frame";

  // Without shared assets in the service the clock still counts, with the frame it has.
  data::AssetManager::instance().setSharedMinigameAssets(nullptr);
  CountingLayer bare;
  bare.useOwnClock();
  // With no shared assets the clock is still shown, with no frame.
  bare.updateTimer(4);
  EXPECT_TRUE(bare.clock()->isVisible());
  EXPECT_EQ(bare.clock()->displayFrame(), nullptr);
  for (const char* name : {"mgtest_clock_4", "mgtest_num_3"})
    engine::SpriteFrameCache::instance().removeSpriteFrameByName(name);
}

TEST_F(MiniGameLayerTest, OutcomeIsRecordedOnTheInstance) {
  CountingLayer layer(instance);
  // The result is written to the instance's victory state, and a later call overwrites it.
  layer.finishMinigameVictory(true);
  EXPECT_EQ(instance->victoryState, framework::minigame::MiniGameVictoryWon);
  layer.finishMinigameVictory(false);
  EXPECT_EQ(instance->victoryState, framework::minigame::MiniGameVictoryLost);
  CountingLayer empty;
  // A layer with no instance takes the call; the test expects nothing beyond that.
  empty.finishMinigameVictory(true);
}

}  // namespace
