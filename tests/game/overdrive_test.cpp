// The overdrive meter and overdrive mode on the phone (full bar 159 points): the meter's fill and drain, the
// mode's start with its jump back, title, flash and hit stop, its twelve seconds of free jumps, the bar's blink,
// the tint and filter pulses and the red smoke, and a frame of the mode drawn to a PNG.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"
#include "nodes/rectangle_sprite.h"
#include "os/files.h"
#include "shell/shell.h"

namespace {

constexpr float kFullBar = 159;

void expectColor(engine::Color4F seen, engine::Color4F expected, const char* what) {
  EXPECT_NEAR(seen.r, expected.r, 2e-3) << what;
  EXPECT_NEAR(seen.g, expected.g, 2e-3) << what;
  EXPECT_NEAR(seen.b, expected.b, 2e-3) << what;
  EXPECT_FLOAT_EQ(seen.a, 1.0f) << what;
}

class OverdriveTest : public GameTest {
 protected:
  // Starts the mode and lets its hit stop pass; the first frame after it is the mode's first running frame.
  void enterModeAfterHitStop() {
    game->enterOverdriveMode();
    framesUntil([&] { return game->_pauseTimer <= 0; });
  }
  // The red smoke puffs in flight: the only particles that rise this fast.
  std::vector<std::shared_ptr<data::TrapSprite>> redPuffs() const {
    std::vector<std::shared_ptr<data::TrapSprite>> puffs;
    for (const auto& trap : game->_traps)
      if (trap->gravity == -450) puffs.push_back(trap);
    return puffs;
  }
  static bool showsFrame(const engine::Sprite& sprite, const char* frame) {
    return sprite.isFrameDisplayed(engine::SpriteFrameCache::instance().spriteFrameByName(frame));
  }
};

}  // namespace

// One bar value outside the mode: the meter, the bar's width and whether the mode starts.
struct BarCase {
  const char* name;
  float value;
  float width;
  bool visible;
  bool modeOn;
};

class BarValueTable : public OverdriveTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarValueTable, MeterSetsTheBarAndStartsTheModeWhenFull) {
  const BarCase& bar = GetParam();
  startQuietRun();
  game->setOverdriveBarValue(bar.value);
  EXPECT_NEAR(game->_overdriveBar->rectSize().width, bar.width, 1e-3);
  EXPECT_EQ(game->_overdriveBar->isVisible(), bar.visible);
  EXPECT_EQ(game->_overdriveModeOn, bar.modeOn);
  // Entering the mode empties the meter.
  EXPECT_FLOAT_EQ(game->_overdriveCounter, bar.modeOn ? 0 : std::max(bar.value, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Overdrive, BarValueTable,
                         ::testing::Values(BarCase{"negative_is_empty", -5, 0, false, false},
                                           BarCase{"narrower_than_a_point_is_hidden", 0.9f, 0.9f / 150 * kFullBar,
                                                   false, false},
                                           BarCase{"one_point_wide_shows", 1.0f, 1.0f / 150 * kFullBar, true, false},
                                           BarCase{"half", 75, kFullBar / 2, true, false},
                                           BarCase{"just_short_of_full", 149.9f, 149.9f / 150 * kFullBar, true, false},
                                           BarCase{"exactly_full", 150, kFullBar, true, true},
                                           BarCase{"over_full", 180, 180.0f / 150 * kFullBar, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverdriveTest, MeterDrainsSixTenthsASecondAndStopsAtZero) {
  startQuietRun();
  game->setOverdriveBarValue(100);
  frames(60);
  EXPECT_NEAR(game->_overdriveCounter, 99.4f, 1e-3);
  EXPECT_NEAR(game->_overdriveBar->rectSize().width, 99.4f / 150 * kFullBar, 1e-2);

  game->setOverdriveBarValue(0.3f);
  frames(60);
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 0);
  EXPECT_FALSE(game->_overdriveBar->isVisible());
}

// The jumps used when the mode starts, and after.
struct JumpBackCase {
  const char* name;
  int jumpsUsed;
  int afterwards;
};

class JumpBackTable : public OverdriveTest, public ::testing::WithParamInterface<JumpBackCase> {};

TEST_P(JumpBackTable, ModeGivesAJumpBackOnlyToANinjaOutOfJumps) {
  const JumpBackCase& jumps = GetParam();
  startQuietRun();
  game->_jumpCounter = jumps.jumpsUsed;
  game->setOverdriveBarValue(150);
  EXPECT_EQ(game->_jumpCounter, jumps.afterwards);
  EXPECT_TRUE(game->_overdriveModeOn);
  EXPECT_FLOAT_EQ(game->_overdriveTimer, 12);
  EXPECT_EQ(game->_overdriveAmount, 1);
  ASSERT_FALSE(reports->reports.empty());
  EXPECT_EQ(reports->reports.back().what, std::to_string(data::AchievementTypeOverdriveCount));
  EXPECT_EQ(reports->reports.back().amount, 1);
  // The hit stop of the mode's start.
  EXPECT_FLOAT_EQ(game->_pauseTimer, 0.6f);
  EXPECT_TRUE(game->_ninjaAnimation->paused());
}

INSTANTIATE_TEST_SUITE_P(Overdrive, JumpBackTable,
                         ::testing::Values(JumpBackCase{"none_used", 0, 0}, JumpBackCase{"jumps_left", 3, 3},
                                           JumpBackCase{"out_of_jumps", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverdriveTest, JumpsAreFreeInTheModeAndCountAgainAfterIt) {
  startQuietRun();
  game->_jumpCounter = 5;
  enterModeAfterHitStop();
  EXPECT_EQ(game->_jumpCounter, 4);
  for (int jump = 0; jump < 3; ++jump) {
    tap(240);
    frames(5);
  }
  EXPECT_EQ(game->_jumpCounter, 4) << "jumps in the mode are not counted";

  game->_overdriveTimer = kDt / 2;
  frames(1);
  EXPECT_FALSE(game->_overdriveModeOn);
  tap(240);
  EXPECT_EQ(game->_jumpCounter, 5);
}

TEST_F(OverdriveTest, ModeLastsTwelveSecondsAfterItsHitStopWhileTheMeterKeepsDraining) {
  startQuietRun();
  game->_bambooFalls = false;
  game->enterOverdriveMode();
  // A red scroll collected at the mode's start.
  game->_overdriveCounter = 50;
  int halfway = -1;
  const int length = framesUntil(
      [&] {
        if (halfway < 0 && game->_overdriveTimer <= 6)
          halfway = static_cast<int>(game->_overdriveBar->rectSize().width);
        return !game->_overdriveModeOn;
      },
      1000);
  // 0.6 s of hit stop (its last frame runs nothing either), then 12 s.
  EXPECT_NEAR(length, 37 + 720, 2);
  EXPECT_NEAR(halfway, kFullBar / 2, 2) << "in the mode the bar shows the time left";
  EXPECT_NEAR(game->_overdriveCounter, 42.8f, 0.02f);
  expectColor(game->_overdriveBar->borderColor(), game->_superBarBorderColor, "border after the mode");
  expectColor(game->_overdriveBar->fillColor(), game->_superBarFillColor, "fill after the mode");
  frames(1);
  EXPECT_NEAR(game->_overdriveBar->rectSize().width, 42.8f / 150 * kFullBar, 0.05f);
}

TEST_F(OverdriveTest, FullMeterAtTheModesEndStartsItAgainOnTheNextFrame) {
  startQuietRun();
  enterModeAfterHitStop();
  game->_overdriveCounter = 160;
  game->_overdriveTimer = kDt / 2;
  frames(1);
  EXPECT_FALSE(game->_overdriveModeOn);
  frames(1);
  EXPECT_TRUE(game->_overdriveModeOn);
  EXPECT_EQ(game->_overdriveAmount, 2);
  EXPECT_EQ(reports->reports.back().amount, 2);
}

// The mode outlives a run lost in it; the next run ends it before emptying the meter, or the meter would keep
// what it held and fill the bar again on the next frame.
TEST_F(OverdriveTest, ARunLostInTheModeStartsTheNextWithAnEmptyMeter) {
  startQuietRun();
  enterModeAfterHitStop();
  game->_overdriveCounter = 140;
  game->_state = game::GameStateLost;
  game->_ninjaState = game::NinjaStateFalling;
  game->_ninjaSpeed = 0;
  framesUntil([&] { return game->_state == game::GameStateMenu; }, 600);
  framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 60);
  ASSERT_TRUE(game->_overdriveModeOn);

  startQuietRun();
  EXPECT_FALSE(game->_overdriveModeOn);
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 0);
  frames(1);
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 0);
  EXPECT_FALSE(game->_overdriveBar->isVisible());
}

TEST_F(OverdriveTest, OverdrivePickUpInTheModeRestartsItAndKeepsTheMeter) {
  startQuietRun();
  enterModeAfterHitStop();
  frames(120);
  game->_overdriveCounter = 30;
  game->activateCollectible(*kind("OverdriveOrb"));
  EXPECT_FLOAT_EQ(game->_overdriveTimer, 12);
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 30);
  EXPECT_EQ(game->_overdriveAmount, 2);
  EXPECT_FLOAT_EQ(game->_pauseTimer, 0.6f);
}

TEST_F(OverdriveTest, ModeStartsWithTitleShakingCopiesAndAFlashThatAllLeave) {
  startQuietRun();
  const size_t hudChildren = game->_hudNode->childrenCount();
  game->enterOverdriveMode();
  const engine::Vec2 titlePosition{c(), 160};
  std::vector<std::shared_ptr<engine::Sprite>> titles;
  for (const auto& child : game->_hudNode->children())
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child); sprite && showsFrame(*sprite, "overdrive"))
      titles.push_back(sprite);
  ASSERT_EQ(titles.size(), 6u);
  std::shared_ptr<nodes::RectangleSprite> flash;
  for (const auto& child : game->_gameParallax->children())
    if (auto rectangle = std::dynamic_pointer_cast<nodes::RectangleSprite>(child); rectangle && child->zOrder() == -10)
      flash = rectangle;
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->opacity(), 95);
  EXPECT_EQ(flash->position(), engine::Vec2(0, 0));
  EXPECT_FLOAT_EQ(flash->rectSize().width, W());
  EXPECT_FLOAT_EQ(flash->rectSize().height, 10000);

  frames(9);
  int moved = 0;
  for (const auto& title : titles) {
    const engine::Vec2 offset = title->position() - titlePosition;
    // Four jolts of at most 5 points and 5 degrees each.
    EXPECT_LE(std::fabs(offset.x), 20);
    EXPECT_LE(std::fabs(offset.y), 20);
    EXPECT_LE(std::fabs(title->rotation()), 20);
    if (offset != engine::Vec2(0, 0)) ++moved;
  }
  EXPECT_EQ(titles.front()->position(), titlePosition) << "the title itself stands still";
  EXPECT_EQ(moved, 5);
  EXPECT_LT(flash->opacity(), 95);

  frames(36);
  EXPECT_EQ(game->_hudNode->childrenCount(), hudChildren);
  EXPECT_FALSE(flash->parent());
}

// The bar's blink: after a closed sequence only the fill, in the mode fill and border; a phase of pi (a third of
// a second) shows the first blink colour, a whole turn the second (white).
struct BlinkCase {
  const char* name;
  bool mode;
  int frames;
  enum Shown { First, Second, Normal } fill, border;
};

class BlinkTable : public OverdriveTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkTable, BarBlinksBetweenItsTwoColours) {
  const BlinkCase& blink = GetParam();
  startQuietRun();
  if (blink.mode) enterModeAfterHitStop();
  else game->_blinkBarAfterComboTimer = 1.5f;
  game->_overdriveBarBlinkTimer = 0;
  frames(blink.frames);
  auto colour = [&](BlinkCase::Shown shown, engine::Color4F first, engine::Color4F second, engine::Color4F normal) {
    return shown == BlinkCase::First ? first : shown == BlinkCase::Second ? second : normal;
  };
  expectColor(game->_overdriveBar->fillColor(),
              colour(blink.fill, game->_barFillBlinkColor1, game->_barFillBlinkColor2, game->_superBarFillColor),
              "fill");
  expectColor(
      game->_overdriveBar->borderColor(),
      colour(blink.border, game->_barBorderBlinkColor1, game->_barBorderBlinkColor2, game->_superBarBorderColor),
      "border");
}

INSTANTIATE_TEST_SUITE_P(
    Overdrive, BlinkTable,
    ::testing::Values(BlinkCase{"after_sequence_half_turn", false, 20, BlinkCase::First, BlinkCase::Normal},
                      BlinkCase{"after_sequence_whole_turn", false, 40, BlinkCase::Second, BlinkCase::Normal},
                      BlinkCase{"after_sequence_over", false, 92, BlinkCase::Normal, BlinkCase::Normal},
                      BlinkCase{"mode_half_turn", true, 20, BlinkCase::First, BlinkCase::First},
                      BlinkCase{"mode_whole_turn", true, 40, BlinkCase::Second, BlinkCase::Second}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverdriveTest, TintAndYellowFilterPulseInTheModeAndSettleAfterIt) {
  startQuietRun();
  game->_bambooFalls = false;
  enterModeAfterHitStop();
  float lowestTint = 10, highestTint = 0;
  int highestOpacity = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    frames(1);
    const float tint = game->_ninjaAnimation->value4x();
    EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4y(), tint);
    EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4z(), tint);
    lowestTint = std::min(lowestTint, tint);
    highestTint = std::max(highestTint, tint);
    ASSERT_TRUE(game->_yellowFilter->isVisible());
    const int opacity = game->_yellowFilter->opacity();
    // It rises one step a frame to 70, then pulses between 70 and 130.
    if (frame <= 70) EXPECT_EQ(opacity, frame);
    else EXPECT_TRUE(opacity >= 69 && opacity <= 131) << opacity;
    highestOpacity = std::max(highestOpacity, opacity);
  }
  EXPECT_LT(lowestTint, 0.6f);
  EXPECT_GT(lowestTint, 0.4f);
  EXPECT_GT(highestTint, 1.9f);
  EXPECT_LT(highestTint, 2.1f);
  EXPECT_GE(highestOpacity, 130);

  game->_overdriveTimer = kDt / 2;
  frames(1);
  ASSERT_FALSE(game->_overdriveModeOn);
  int opacity = game->_yellowFilter->opacity();
  frames(1);
  EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4x(), 1.0f);
  EXPECT_EQ(game->_yellowFilter->opacity(), opacity - 1);
  const int fade = framesUntil([&] { return !game->_yellowFilter->isVisible(); });
  EXPECT_NEAR(fade, opacity - 5, 2);
}

TEST_F(OverdriveTest, RedSmokeRisesFromTheEndOfTheHitStopUntilTheModeEnds) {
  startQuietRun();
  game->_bambooFalls = false;
  std::vector<std::shared_ptr<data::TrapSprite>> seen;
  std::set<const data::TrapSprite*> known;
  auto collect = [&] {
    for (const auto& puff : redPuffs())
      if (known.insert(puff.get()).second) seen.push_back(puff);
  };
  game->enterOverdriveMode();
  frames(35);
  collect();
  EXPECT_TRUE(seen.empty()) << "no smoke during the hit stop";

  frames(1);
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    collect();
  }
  // One or two puffs about fifty times a second.
  EXPECT_GE(seen.size(), 45u);
  EXPECT_LE(seen.size(), 100u);
  for (const auto& puff : seen) {
    EXPECT_TRUE(showsFrame(*puff, "overdrive_smoke"));
    EXPECT_FLOAT_EQ(puff->scale(), 0.8f);
    EXPECT_EQ(puff->zOrder(), -1);
    EXPECT_FALSE(puff->active);
  }

  game->_overdriveTimer = kDt / 2;
  frames(2);
  EXPECT_FALSE(game->_redSmokeTimer);
  const size_t made = seen.size();
  frames(30);
  collect();
  EXPECT_EQ(seen.size(), made);
  frames(1);
  EXPECT_TRUE(redPuffs().empty()) << "the last puffs have faded";
}

// Frames of the mode drawn and saved beside the test binary: its start, and a frame after its hit stop
// (overdrive.png), in which the sky has turned yellow and red smoke rises behind the ninja.
TEST_F(OverdriveTest, FrameInTheModeShowsTheYellowFilterAndRedSmoke) {
  engine::GLRenderer renderer;
  engine::Director& director = engine::Director::instance();
  director.setRenderer(&renderer);
  auto draw = [&](int count, const char* name) {
    for (int frame = 0; frame < count; ++frame) {
      glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
      frames(1);
    }
    const std::filesystem::path file = std::filesystem::path(ZORPA_GAME_PNG_DIR) / name;
    EXPECT_TRUE(shell::Shell::instance().saveScreenshot(file));
    const auto bytes = os::readFile(file);
    return bytes ? engine::decodePNG(*bytes, name).value_or(engine::Image{}) : engine::Image{};
  };
  startQuietRun();
  game->_bambooFalls = false;
  const engine::Image before = draw(1, "overdrive-before.png");
  game->setOverdriveBarValue(150);
  draw(9, "overdrive-start.png");  // the title and the flash, to be looked at
  const engine::Image during = draw(100, "overdrive.png");
  director.setRenderer(nullptr);
  ASSERT_GT(before.width, 0);
  ASSERT_EQ(during.width, before.width);

  EXPECT_FALSE(redPuffs().empty());
  // The sky's upper part on average: the filter lies over the sky and its clouds, under the hills and the pole.
  auto skyMean = [](const engine::Image& image, int channel) {
    double sum = 0;
    int count = 0;
    for (int y = image.height / 8; y < image.height / 4; ++y)
      for (int x = 0; x < image.width; ++x, ++count)
        sum += image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + channel];
    return sum / count;
  };
  EXPECT_GT(skyMean(during, 0), skyMean(before, 0) + 25);
  EXPECT_GT(skyMean(during, 1), skyMean(before, 1) + 25);
}
