// Scripted trap waves on the phone (pole top at 122): the choice and start conditions of a wave, the normal
// shooters it pauses, its shots in order and time, the wait for a clear area, mirroring, and the shipped waves.
#include <set>

#include "data/asset_manager.h"
#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"
#include "game/opposite_direction.h"
#include "os/random.h"

namespace {

TEST(OppositeDirectionTest, SwapsTheSidesOfEveryCodeAndGivesNoSideForAnyOther) {
  const struct {
    int code, opposite;
  } table[] = {{1, 3}, {3, 1}, {2, 4}, {4, 2}, {5, 7}, {7, 5}, {6, 8}, {8, 6}, {0, 0}, {9, 0}, {-1, 0}, {100, 0}};
  for (const auto& row : table) EXPECT_EQ(game::oppositeDirection(row.code), row.opposite) << row.code;
}

struct Shot {
  float time;
  int direction;
  float y;
  const char* kind;  // null: a kind missing from the data
};

struct WaveShape {
  int difficulty = 0;
  float minTime = 0;
  float springBottom = 0, springTop = 1000;
  int minJumpsLeft = 0, maxJumpsLeft = 100;
  bool relativePosition = false;
  bool waitForClear = false;
};

class ScriptedWaveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    shipped_ = data::AssetManager::instance().trapSequences();
  }
  void TearDown() override {
    data::AssetManager::instance().setTrapSequences(shipped_);
    GameTest::TearDown();
  }

  // A wave as the loader leaves it: shots linked to their kinds, the shooting area spanning their heights.
  static std::shared_ptr<data::TrapSequence> wave(const std::vector<Shot>& shots, const WaveShape& shape = {}) {
    auto sequence = std::make_shared<data::TrapSequence>();
    sequence->difficulty = shape.difficulty;
    sequence->minTime = shape.minTime;
    sequence->springAreaBottom = shape.springBottom;
    sequence->springAreaTop = shape.springTop;
    sequence->minJumpsLeft = shape.minJumpsLeft;
    sequence->maxJumpsLeft = shape.maxJumpsLeft;
    sequence->relativePosition = shape.relativePosition;
    sequence->waitForClear = shape.waitForClear;
    for (const Shot& shot : shots) {
      auto trap = std::make_shared<data::SequenceTrap>();
      trap->time = shot.time;
      trap->direction = shot.direction;
      trap->y = shot.y;
      if (shot.kind) trap->trapType = kind(shot.kind);
      sequence->sequence.push_back(trap);
      sequence->shootingAreaBottom = std::min(sequence->shootingAreaBottom, shot.y);
      sequence->shootingAreaTop = std::max(sequence->shootingAreaTop, shot.y);
    }
    return sequence;
  }

  // A run with only these waves in the catalogue and the pause before the first one over.
  void startRunWith(std::vector<std::shared_ptr<data::TrapSequence>> waves) {
    startQuietRun();
    data::AssetManager::instance().setTrapSequences(std::move(waves));
    game->_sequenceWaitTimer = 0;
    game->_nextTrapSequence = nullptr;
  }
  // The sequence step alone, frame after frame.
  void steps(int count) {
    for (int i = 0; i < count; ++i) game->updateSequences(kDt);
  }
  // The trap step (which watches the wave's area) and then the sequence step, as in a frame of a run.
  void trapAndSequenceSteps(int count) {
    for (int i = 0; i < count; ++i) {
      game->updateTraps(kDt, false);
      game->updateSequences(kDt);
    }
  }
  // Shots in flight, in the order fired (smoke puffs have no kind).
  std::vector<std::shared_ptr<data::TrapSprite>> shots() const {
    std::vector<std::shared_ptr<data::TrapSprite>> fired;
    for (const auto& trap : game->_traps)
      if (!trap->type.expired()) fired.push_back(trap);
    return fired;
  }
  // The side a shot came from: a shot from the left flies right.
  static int sideOf(const data::TrapSprite& shot) {
    return shot.speedX > 0 ? data::DirectionLeft : data::DirectionRight;
  }
  void placeNinja(float heightAbovePole) {
    game->_ninjaNode->setPosition(c(), game->_bambooTopPosition + heightAbovePole);
  }

 private:
  std::vector<std::shared_ptr<data::TrapSequence>> shipped_;
};

}  // namespace

// One wave at level 3 and the moment the step looks at it.
struct StartCase {
  const char* name;
  WaveShape shape;
  float pauseLeft;
  float runTime;
  float ninjaAbovePole;
  int jumpsUsed;
  bool chosen, started;
};

class StartTable : public ScriptedWaveTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTable, WaveStartsOnlyWhenItsConditionsHold) {
  const StartCase& start = GetParam();
  startRunWith({wave({{0, data::DirectionLeft, 40, "Shuriken"}}, start.shape)});
  game->_currentDifficulty = 3;
  game->_sequenceWaitTimer = start.pauseLeft;
  game->_gameTime = start.runTime;
  game->_jumpCounter = start.jumpsUsed;
  placeNinja(start.ninjaAbovePole);
  steps(1);
  EXPECT_EQ(game->_nextTrapSequence != nullptr, start.chosen);
  EXPECT_EQ(game->_sequenceOn, start.started);
  EXPECT_TRUE(shots().empty()) << "shots come from the next frame on";
}

namespace {
WaveShape shape(int difficulty, float minTime, float springBottom, float springTop, int minJumpsLeft,
                int maxJumpsLeft) {
  return {difficulty, minTime, springBottom, springTop, minJumpsLeft, maxJumpsLeft, false, false};
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Waves, StartTable,
    ::testing::Values(StartCase{"all_conditions_hold", shape(3, 20, 0, 100, 0, 100), 0, 20, 0, 0, true, true},
                      StartCase{"pause_not_over", shape(3, 20, 0, 100, 0, 100), 0.5f, 20, 0, 0, true, false},
                      StartCase{"level_too_low", shape(4, 0, 0, 100, 0, 100), 0, 20, 0, 0, false, false},
                      StartCase{"too_early_in_the_run", shape(3, 20.5f, 0, 100, 0, 100), 0, 20, 0, 0, false, false},
                      StartCase{"ninja_at_spring_bottom", shape(3, 0, 30, 80, 0, 100), 0, 20, 30, 0, true, true},
                      StartCase{"ninja_at_spring_top", shape(3, 0, 30, 80, 0, 100), 0, 20, 80, 0, true, true},
                      StartCase{"ninja_below_spring", shape(3, 0, 30, 80, 0, 100), 0, 20, 29.5f, 0, true, false},
                      StartCase{"ninja_above_spring", shape(3, 0, 30, 80, 0, 100), 0, 20, 80.5f, 0, true, false},
                      StartCase{"jumps_left_at_minimum", shape(3, 0, 0, 100, 2, 100), 0, 20, 0, 3, true, true},
                      StartCase{"jumps_left_at_maximum", shape(3, 0, 0, 100, 0, 2), 0, 20, 0, 3, true, true},
                      StartCase{"too_few_jumps_left", shape(3, 0, 0, 100, 3, 100), 0, 20, 0, 3, true, false},
                      StartCase{"too_many_jumps_left", shape(3, 0, 0, 100, 0, 1), 0, 20, 0, 3, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The normal shooters (bands 132-222, 232-322, 332-422 and 432-522 above the pond) a wave pauses.
struct PauseCase {
  const char* name;
  float lowShot, highShot;  // above the pole top
  bool relativePosition;
  std::vector<bool> paused;
};

class PauseTable : public ScriptedWaveTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTable, WavePausesTheShootersItsAreaOverlapsUntilItEnds) {
  const PauseCase& pause = GetParam();
  startRunWith({wave(
      {{0, data::DirectionLeft, pause.lowShot, "Shuriken"}, {0.11f, data::DirectionRight, pause.highShot, "Shuriken"}},
      {.relativePosition = pause.relativePosition})});
  game->createInitialTraps();
  steps(1);
  ASSERT_TRUE(game->_sequenceOn);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(!game->_trapShooters[i]->enabled, pause.paused[i]) << "shooter " << i;

  const int frames = [&] {
    int count = 0;
    while (game->_sequenceOn && count < 200) {
      steps(1);
      ++count;
    }
    return count;
  }();
  EXPECT_EQ(shots().size(), 2u);
  // The last shot 0.11 s in, the end half a second later.
  EXPECT_NEAR(frames, 37, 1);
  for (const auto& shooter : game->_trapShooters) EXPECT_TRUE(shooter->enabled);
  EXPECT_GE(game->_sequenceWaitTimer, 15);
  EXPECT_LE(game->_sequenceWaitTimer, 35);
  EXPECT_FALSE(game->_nextTrapSequence);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, PauseTable,
    ::testing::Values(PauseCase{"low_wave", 20, 60, false, {true, false, false, false}},
                      PauseCase{"wave_across_two_bands", 50, 150, false, {true, true, false, false}},
                      PauseCase{
                          "top_band_only_a_touching_band_keeps_shooting", 300, 390, false, {false, false, false, true}},
                      PauseCase{"wave_following_the_ninja", 50, 150, true, {false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedWaveTest, ShotsFireInOrderAfterTheirDelaysWithTheirKindsAndHeights) {
  startRunWith({wave({{0, data::DirectionLeft, 10, "Shuriken"},
                      {0.004f, data::DirectionRight, 20, "Kunai"},
                      {0.004f, data::DirectionLeft, 30, "Shuriken"},
                      {0.3f, data::DirectionRight, 40, "Kunai"}})});
  steps(1);
  ASSERT_TRUE(game->_sequenceOn);
  game->_mirrorSequence = false;
  steps(1);
  // A first shot without delay goes at the first running frame, and with it the ones due within that frame.
  auto fired = shots();
  ASSERT_EQ(fired.size(), 3u);
  const float heights[] = {132, 142, 152};
  const int sides[] = {data::DirectionLeft, data::DirectionRight, data::DirectionLeft};
  const char* kinds[] = {"Shuriken", "Kunai", "Shuriken"};
  for (size_t i = 0; i < fired.size(); ++i) {
    EXPECT_FLOAT_EQ(fired[i]->position().y, heights[i]) << i;
    EXPECT_EQ(sideOf(*fired[i]), sides[i]) << i;
    EXPECT_EQ(fired[i]->type.lock(), kind(kinds[i])) << i;
  }
  // The sequence shooter shows the kinds' wave images.
  EXPECT_TRUE(fired[0]->isFrameDisplayed(engine::SpriteFrameCache::instance().spriteFrameByName("shuriken_seq")));

  int wait = 0;
  while (shots().size() == 3 && wait < 100) {
    steps(1);
    ++wait;
  }
  EXPECT_EQ(wait, 18) << "0.3 s after the third shot";
  EXPECT_FLOAT_EQ(shots().back()->position().y, 162);
}

// Shot heights: above the pole top, or above the ninja for a wave that follows him.
struct HeightCase {
  const char* name;
  bool relativePosition;
  float ninjaAbovePole;
  float shotHeight;
};

class HeightTable : public ScriptedWaveTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTable, ShotHeightCountsFromThePoleTopOrTheNinja) {
  const HeightCase& height = GetParam();
  startRunWith({wave({{0, data::DirectionLeft, 40, "Shuriken"}}, {.relativePosition = height.relativePosition})});
  placeNinja(height.ninjaAbovePole);
  steps(2);
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_FLOAT_EQ(shots()[0]->position().y, height.shotHeight);
}

INSTANTIATE_TEST_SUITE_P(Waves, HeightTable,
                         ::testing::Values(HeightCase{"fixed_ninja_on_the_pole", false, 0, 162},
                                           HeightCase{"fixed_ninja_in_the_air", false, 300, 162},
                                           HeightCase{"following_the_ninja", true, 300, 462}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trap in flight when a wave that waits for a clear area is ready; the wave's shots span 50 to 150 above the
// pole top, that is 172 to 272 above the pond.
struct ClearCase {
  const char* name;
  float x, y, speedX;
  bool active;
  bool blocks;
};

class ClearTable : public ScriptedWaveTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTable, WaveWaitsForApproachingTrapsInItsArea) {
  const ClearCase& trap = GetParam();
  startRunWith({wave({{0, data::DirectionLeft, 50, "Shuriken"}, {0, data::DirectionRight, 150, "Shuriken"}},
                     {.waitForClear = true})});
  auto inFlight = launch("Shuriken", {trap.x, trap.y}, trap.speedX);
  inFlight->active = trap.active;
  trapAndSequenceSteps(10);
  ASSERT_TRUE(game->_sequenceOn);
  EXPECT_EQ(game->_sequenceLaunched, !trap.blocks);
  EXPECT_EQ(shots().size(), trap.blocks ? 1u : 3u);
  if (!trap.blocks) return;
  // The wave's time stands still until the trap is out of the way.
  EXPECT_FLOAT_EQ(game->_sequenceTimer, 0);
  inFlight->removeMe = true;
  trapAndSequenceSteps(1);
  EXPECT_EQ(shots().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, ClearTable,
    ::testing::Values(ClearCase{"approaching_from_the_left", 40, 200, 60, true, true},
                      ClearCase{"approaching_from_the_right", 280, 200, -60, true, true},
                      ClearCase{"leaving_past_the_centre", 200, 200, 60, true, false},
                      ClearCase{"deflected_and_inactive", 40, 200, 60, false, false},
                      ClearCase{"above_the_area", 40, 290, 60, true, false},
                      // In the shots' heights counted from the pond, not from the pole top: out of the way.
                      ClearCase{"below_the_pole_top", 40, 100, 60, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedWaveTest, LaunchedWaveNoLongerWaitsForAClearArea) {
  startRunWith({wave({{0, data::DirectionLeft, 50, "Shuriken"}, {0.2f, data::DirectionRight, 150, "Shuriken"}},
                     {.waitForClear = true})});
  trapAndSequenceSteps(2);
  ASSERT_TRUE(game->_sequenceLaunched);
  ASSERT_EQ(shots().size(), 1u);
  launch("Shuriken", {40, 200}, 60);
  trapAndSequenceSteps(13);
  EXPECT_EQ(shots().size(), 3u) << "the second shot follows 0.2 s after the first";
}

TEST_F(ScriptedWaveTest, MirroringSwapsEverySideOfAWaveAndASeedReplaysIt) {
  const int listed[] = {data::DirectionLeft, data::DirectionRight, data::DirectionLeft};
  startRunWith(
      {wave({{0, listed[0], 10, "Shuriken"}, {0, listed[1], 20, "Shuriken"}, {0, listed[2], 30, "Shuriken"}})});
  // The sides one wave came from, for a seed.
  auto playWithSeed = [&](uint64_t seed) {
    for (const auto& trap : game->_traps) trap->removeFromParent(true);
    game->_traps.clear();
    game->_nextTrapSequence = nullptr;
    game->_sequenceOn = false;
    game->_sequenceWaitTimer = 0;
    os::Random::instance().seed(seed);
    steps(2);
    std::vector<int> sides;
    for (const auto& shot : shots()) sides.push_back(sideOf(*shot));
    return sides;
  };
  const std::vector<int> asListed(std::begin(listed), std::end(listed));
  const std::vector<int> mirrored = {data::DirectionRight, data::DirectionLeft, data::DirectionRight};
  std::set<bool> outcomes;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    const std::vector<int> sides = playWithSeed(seed);
    EXPECT_EQ(sides, game->_mirrorSequence ? mirrored : asListed) << "seed " << seed;
    outcomes.insert(game->_mirrorSequence);
    EXPECT_EQ(playWithSeed(seed), sides) << "seed " << seed << " replays";
  }
  EXPECT_EQ(outcomes.size(), 2u) << "sixteen seeds give both ways round";
}

TEST_F(ScriptedWaveTest, ShotOfAMissingKindFiresNothingAndTheWaveGoesOn) {
  startRunWith({wave({{0, data::DirectionLeft, 10, nullptr}, {0, data::DirectionRight, 20, "Shuriken"}})});
  steps(2);
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_FLOAT_EQ(shots()[0]->position().y, 142);
}

TEST_F(ScriptedWaveTest, WaveWithoutShotsEndsAtItsFirstRunningFrame) {
  startRunWith({wave({})});
  steps(1);
  ASSERT_TRUE(game->_sequenceOn);
  steps(1);
  EXPECT_FALSE(game->_sequenceOn);
  EXPECT_FALSE(game->_nextTrapSequence);
  EXPECT_GE(game->_sequenceWaitTimer, 15);
}

TEST_F(ScriptedWaveTest, ChosenWaveStaysChosenWhenTheLevelRises) {
  auto easy = wave({{0, data::DirectionLeft, 10, "Shuriken"}}, {.difficulty = 1, .springBottom = 500});
  auto hard = wave({{0, data::DirectionLeft, 10, "Kunai"}}, {.difficulty = 5});
  startRunWith({easy, hard});
  game->_currentDifficulty = 1;
  steps(1);
  ASSERT_EQ(game->_nextTrapSequence, easy);
  EXPECT_FALSE(game->_sequenceOn) << "the ninja is below its spring window";

  game->_currentDifficulty = 10;
  steps(120);
  EXPECT_EQ(game->_nextTrapSequence, easy);
  placeNinja(500);
  steps(2);
  EXPECT_EQ(shots().size(), 1u);
  EXPECT_EQ(shots()[0]->type.lock(), kind("Shuriken"));
}

// Every wave of the game data fires all its shots once its conditions hold and the sky is clear.
TEST_F(ScriptedWaveTest, EveryShippedWaveFiresAllItsShots) {
  const auto shipped = data::AssetManager::instance().trapSequences();
  ASSERT_GE(shipped.size(), 5u);
  startRunWith({});
  for (const auto& sequence : shipped) {
    SCOPED_TRACE(sequence->name);
    for (const auto& trap : game->_traps) trap->removeFromParent(true);
    game->_traps.clear();
    data::AssetManager::instance().setTrapSequences({sequence});
    game->_sequenceWaitTimer = 0;
    game->_sequenceAreaClear = true;
    game->_currentDifficulty = sequence->difficulty;
    game->_gameTime = sequence->minTime;
    game->_jumpCounter = game->_maxJumps - sequence->minJumpsLeft;
    placeNinja(sequence->springAreaBottom);
    steps(1);
    ASSERT_TRUE(game->_sequenceOn);
    int count = 0;
    while (game->_sequenceOn && count < 600) {
      steps(1);
      ++count;
    }
    EXPECT_FALSE(game->_nextTrapSequence) << "the wave ended";
    EXPECT_EQ(shots().size(), sequence->sequence.size());
  }
}
