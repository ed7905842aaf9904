// The hit tests of a trap against the ninja's deflect and death boxes, and what deflection, a deadly hit and
// collection do.
#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

namespace {

// What the test saw after one hit test, compared with what the table expects.
enum class Outcome { none, deflect, death, collect };

// A trap's leading edge (its left edge when it flies left, its right edge when it flies right), as an offset
// from the screen centre, before and after one frame's move.
struct HitCase {
  const char* name;
  const char* kind;
  bool deadly;
  // The direction the ninja faces, given to startQuietRun.
  int facing;
  // True makes the trap fly left (speed -100), coming from the right side; false makes it fly
  // right.
  bool fromRight;
  // Height of the trap's centre above the ninja's feet (ninjaY).
  float heightAboveFeet;
  float lead0, lead;
  Outcome outcome;
};

}  // namespace

// Each row of the table below runs as its own named test.
class HitTable : public GameTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, TrapMeetsTheBoxesOfTheSideTheNinjaFaces) {
  const HitCase& hit = GetParam();
  startQuietRun(hit.facing);
  const float Y = ninjaY();
  // The x passed here is replaced just below; only the height and the flight direction matter.
  auto trap = launch(hit.kind, {0, Y + hit.heightAboveFeet}, hit.fromRight ? -100 : 100);
  trap->deadly = hit.deadly;
  // The leading edge is turned into a centre x. A trap flying left leads with its left edge, so
  // its centre is half a width to the right: with width 26 and lead 41, the centre is c() + 54.
  const float half = trap->contentSize().width / 2;
  const float toCentre = hit.fromRight ? half : -half;
  const float x0 = c() + hit.lead0 + toCentre;
  trap->setPosition(c() + hit.lead + toCentre, trap->position().y);
  // The hit test gets the previous centre as well as the current one. That is how a trap that
  // passes a box within one step, as in the tunnelling rows, is still caught.
  game->hitTest(trap, x0);

  Outcome seen = Outcome::none;
  // A lost game counts as death. A trap taken out of play with a deflection timer below 10 counts
  // as deflected or collected, according to its kind. After the deflection the flight test shows
  // that timer at 100.
  if (game->_state == game::GameStateLost) seen = Outcome::death;
  else if (!trap->active && trap->timeToDeflection < 10)
    seen = trap->type.lock()->collectible ? Outcome::collect : Outcome::deflect;
  // Cast to int so a failure prints numbers.
  EXPECT_EQ(static_cast<int>(seen), static_cast<int>(hit.outcome));
}

// The numbers mark the box edges. Facing the trap, the deflect edge is 40 from the centre: 41 → 39
// crosses it, 43 → 41 does not. From behind, a deadly trap kills past 15: 16 → 14 does, 18 → 16
// does not. Heights 91 and -1 miss the deflect box, while 2 and 87 miss only the death band. Coins
// are taken on 19 → 17 and 39 → 37 but not 23 → 21.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTable,
    ::testing::Values(
        HitCase{"from_the_right_into_the_box_at_40", "Shuriken", true, data::DirectionRight, true, 40, 41, 39,
                Outcome::deflect},
        HitCase{"from_the_right_short_of_the_box", "Shuriken", true, data::DirectionRight, true, 40, 43, 41,
                Outcome::none},
        HitCase{"from_behind_kills_past_15", "Shuriken", true, data::DirectionLeft, true, 40, 16, 14, Outcome::death},
        HitCase{"from_behind_short_of_15", "Shuriken", true, data::DirectionLeft, true, 40, 18, 16, Outcome::none},
        HitCase{"harmless_from_behind_deflected_by_its_trailing_edge", "Shuriken", false, data::DirectionLeft, true, 40,
                -5, -7, Outcome::deflect},
        HitCase{"harmless_from_behind_trailing_edge_not_in", "Shuriken", false, data::DirectionLeft, true, 40, -3, -5,
                Outcome::none},
        HitCase{"above_the_deflect_box", "Shuriken", true, data::DirectionRight, true, 91, 41, 39, Outcome::none},
        HitCase{"below_his_feet", "Shuriken", true, data::DirectionRight, true, -1, 41, 39, Outcome::none},
        HitCase{"deadly_from_behind_below_the_death_band", "Shuriken", true, data::DirectionLeft, true, 2, -5, -7,
                Outcome::deflect},
        HitCase{"deadly_from_behind_above_the_death_band", "Shuriken", true, data::DirectionLeft, true, 87, -5, -7,
                Outcome::deflect},
        HitCase{"tunnels_through_the_deflect_box", "Shuriken", true, data::DirectionRight, true, 40, 100, -100,
                Outcome::deflect},
        HitCase{"tunnels_through_his_back", "Shuriken", true, data::DirectionLeft, true, 40, 100, -100, Outcome::death},
        HitCase{"from_the_left_into_the_box_at_minus_40", "Shuriken", true, data::DirectionLeft, false, 40, -41, -39,
                Outcome::deflect},
        HitCase{"from_the_left_behind_him_kills_past_minus_15", "Shuriken", true, data::DirectionRight, false, 40, -16,
                -14, Outcome::death},
        HitCase{"harmless_from_the_left_deflected_by_its_trailing_edge", "Shuriken", false, data::DirectionRight, false,
                40, 5, 7, Outcome::deflect},
        HitCase{"pick_up_from_the_right_facing_away", "Coin", false, data::DirectionLeft, true, 40, 19, 17,
                Outcome::collect},
        HitCase{"pick_up_from_the_right_facing_it", "Coin", false, data::DirectionRight, true, 40, 39, 37,
                Outcome::collect},
        HitCase{"pick_up_from_the_left", "Coin", false, data::DirectionLeft, false, 40, -41, -39, Outcome::collect},
        HitCase{"pick_up_not_yet_in", "Coin", false, data::DirectionLeft, true, 40, 23, 21, Outcome::none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, HitTestsNeedARun) {
  startQuietRun(data::DirectionRight);
  // After the game is lost, a trap that has just crossed the box at c() + 54 → c() + 52 is left
  // active.
  game->_state = game::GameStateLost;
  auto trap = launch("Shuriken", {c() + 52, 162}, -100);
  game->hitTest(trap, c() + 54);
  EXPECT_TRUE(trap->active);
}

TEST_F(GameTest, TheNthDeflectionOfAJumpScoresNAndOneOutsideASequenceScoresOne) {
  startQuietRun(data::DirectionRight);
  // Three deflections in one jump score 1, 2 and 3, adding up to 6, and all three stay in the
  // sequence.
  tap(240);  // airborne with one jump used
  for (int i = 0; i < 3; ++i) game->deflectTrap(launch("Shuriken", {200, 300}, -100));
  EXPECT_EQ(game->score(), 1 + 2 + 3);
  EXPECT_EQ(game->_deflectSequence.size(), 3u);
  EXPECT_EQ(game->_hitAnimationCounter, 0.566f);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "hit2");

  // Clearing the sequence and the jump counter puts the next deflection outside any sequence. It
  // adds 1 (6 → 7) and starts none.
  game->_deflectSequence.clear();
  game->_jumpCounter = 0;
  game->deflectTrap(launch("Shuriken", {200, 300}, -100));
  EXPECT_EQ(game->score(), 7);
  EXPECT_TRUE(game->_deflectSequence.empty());
}

TEST_F(GameTest, DeflectionsWhileStandingVanishUnlessAJumpFollowsWithinFourTenths) {
  startQuietRun(data::DirectionRight);
  // Standing deflections score 1 then 2 and start a 0.4 s timer for a jump to follow. The sequence
  // survives 23 frames and is gone after 25, the timer running out between them.
  game->deflectTrap(launch("Shuriken", {200, 150}, -100));
  game->deflectTrap(launch("Shuriken", {200, 150}, -100));
  EXPECT_EQ(game->score(), 3);
  EXPECT_FLOAT_EQ(game->_comboStartTimer, 0.4f);
  frames(23);
  EXPECT_EQ(game->_deflectSequence.size(), 2u);
  frames(2);
  EXPECT_TRUE(game->_deflectSequence.empty());
  EXPECT_EQ(game->score(), 3) << "the points stay";
}

TEST_F(GameTest, KindThatCannotHitStandingPassesAStandingNinja) {
  startQuietRun(data::DirectionRight);
  // A kind that cannot hit a standing ninja is left active by deflectTrap. After a jump the same
  // trap is deflected.
  auto spear = launch("Spear", {c() + 60, 162}, -100);
  game->deflectTrap(spear);
  EXPECT_TRUE(spear->active);
  tap(240);
  game->deflectTrap(spear);
  EXPECT_FALSE(spear->active);
}

TEST_F(GameTest, DeflectedTrapFliesOffTheFacedSideAFewHundredthsLater) {
  startQuietRun(data::DirectionLeft);
  // Facing left, a trap at c() - 45 flying right reaches his deflect box in the first frame. It is
  // taken out of play but keeps its speed until the short pause ends.
  auto trap = launch("Shuriken", {c() - 45, 162}, 100);
  const size_t children = game->_gameParallax->childrenCount();
  frames(1);
  ASSERT_FALSE(trap->active);
  EXPECT_EQ(trap->deflectDirection, data::DirectionLeft);
  EXPECT_FLOAT_EQ(trap->speedX, 100) << "still on its way during the pause";
  EXPECT_GE(game->_ninjaNode->childrenCount(), 2u) << "the swoosh joins the ninja";
  // Waits, at most 10 frames, until the timer is at 100, the value it holds once the deflected
  // flight begins.
  const int waited = framesUntil([&] { return trap->timeToDeflection == 100; }, 10);
  // The first frame plus the frames waited should come to the 0.05 s pause plus one frame, within
  // a frame and a half.
  EXPECT_NEAR((1 + waited) * kDt, 0.05f + kDt, 1.5f * kDt) << "the moment comes in the frame after the wait";
  // The trap now flies off to the left at 175, the side the ninja faces. Its rise of 100 has
  // already lost one frame of 225 gravity, and it spins at 350.
  EXPECT_FLOAT_EQ(trap->speedX, -175);
  EXPECT_FLOAT_EQ(trap->speedY, 100 - 225 * kDt);
  EXPECT_FLOAT_EQ(trap->rotSpeed, 350);
  EXPECT_FLOAT_EQ(trap->timeToDeflection, 100);
  // The hit effect skeleton joins the action layer and removes itself when its animation ends.
  bool hitEffect = false;
  for (const auto& child : game->_gameParallax->children())
    hitEffect = hitEffect || std::dynamic_pointer_cast<nodes::SkeletonAnimationNode>(child) != nullptr;
  EXPECT_TRUE(hitEffect);
  EXPECT_GT(game->_gameParallax->childrenCount(), children);
  // Ninety frames are long enough for every hit-effect skeleton to have removed itself from the
  // action layer.
  frames(90);
  for (const auto& child : game->_gameParallax->children())
    EXPECT_EQ(std::dynamic_pointer_cast<nodes::SkeletonAnimationNode>(child), nullptr);
}

TEST_F(GameTest, DeadlyHitBouncesTheTrapRedAndStopsTheGame) {
  startQuietRun(data::DirectionRight);
  // A trap from the left, at c() - 30 and flying right at 300, comes at the back of a ninja facing
  // right and ends the run in the first frame. It bounces up at 150 under a gravity of 225, keeps
  // its horizontal speed, and turns red.
  auto trap = launch("Shuriken", {c() - 30, 162}, 300);
  frames(1);
  ASSERT_EQ(game->_state, game::GameStateLost);
  EXPECT_FLOAT_EQ(trap->speedY, 150);
  EXPECT_FLOAT_EQ(trap->gravity, 225);
  EXPECT_FLOAT_EQ(trap->rotSpeed, 350);
  EXPECT_FLOAT_EQ(trap->speedX, 300);
  EXPECT_EQ(trap->color().g, 0) << "tinted red, going back to white";
  EXPECT_EQ(trap->color().r, 255);
}

TEST_F(GameTest, CollectedPickUpLeavesWithItsBonusAFewHundredthsLater) {
  startQuietRun(data::DirectionRight);
  // The coin is taken in the first frame but adds no points yet. Within five frames it leaves the
  // trap list and its parent, and the 5 points are added.
  auto coin = launch("Coin", {c() + 45, 162}, -100);
  frames(1);
  ASSERT_FALSE(coin->active);
  EXPECT_EQ(game->score(), 0);
  const int waited = framesUntil([&] { return game->_traps.empty(); }, 10);
  EXPECT_LE(waited, 5);
  EXPECT_EQ(game->score(), 5);
  EXPECT_TRUE(game->_traps.empty());
  EXPECT_EQ(coin->parent(), nullptr);
}

TEST_F(GameTest, DeflectionsAdvanceTheKindsTrackersAndTheLoverSeries) {
  startQuietRun(data::DirectionRight);
  tap(240);
  // One shuriken deflected in a jump increases its kind's tracker and the all-traps tracker, in
  // that order.
  game->deflectTrap(launch("Shuriken", {200, 300}, -100));
  std::vector<std::string> increased;
  for (const auto& report : reports->reports)
    if (report.kind == "increase") increased.push_back(report.what);
  EXPECT_EQ(increased, (std::vector<std::string>{"zorpa_100_shurikens", "zorpa_1000_traps"}));

  ASSERT_EQ(game->_loverAchievementTrackers.size(), 1u);
  auto& lover = *game->_loverAchievementTrackers[0];
  // Two bombs in a row bring the single series tracker to 2 and report its identifier with amount
  // 2. A different kind resets it to 0.
  game->deflectTrap(launch("Bomb", {200, 300}, -100));
  game->deflectTrap(launch("Bomb", {200, 300}, -100));
  EXPECT_EQ(lover.count, 2);
  EXPECT_EQ(reports->reports.back().kind, "identifier");
  EXPECT_EQ(reports->reports.back().what, "zorpa_5_bombs_in_a_row");
  EXPECT_EQ(reports->reports.back().amount, 2);
  game->deflectTrap(launch("Kunai", {200, 300}, -100));
  EXPECT_EQ(lover.count, 0);
}

TEST_F(GameTest, DeflectionsFacingBothWaysMakeABothWaysSequence) {
  startQuietRun(data::DirectionRight);
  tap(240);
  game->deflectTrap(launch("Shuriken", {200, 300}, -100));
  EXPECT_EQ(game->_comboDirection, data::DirectionRight);
  // The second tap, at x 80, makes the next deflection come while facing the other way, so the
  // sequence's direction becomes both.
  tap(80);
  game->deflectTrap(launch("Shuriken", {100, 300}, 100));
  EXPECT_EQ(game->_comboDirection, data::DirectionBoth);
}
