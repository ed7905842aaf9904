// The night scene: its parallax layers on this device, the drifting clouds and the swaying bushes.
#include <cmath>
#include <numbers>

#include "engine/layer_color.h"
#include "game/presentation_fixture.h"
#include "nodes/rectangle_sprite.h"
#include "nodes/skeleton_animation_node.h"
#include "os/random.h"

namespace {

using engine::Vec2;

// Pi as a float; the near row of bushes starts at this phase, half a sway cycle after the far row
// at 0.
constexpr float kPi = std::numbers::pi_v<float>;

// One expected parallax layer: its z order, its scroll factor and its tag, where -1 means the
// layer carries no tag.
struct LayerRow {
  int z;
  float factor;
  int tag;
};

// The layers come back in child order, and every test indexes them by position (2 is the clouds, 3
// and 4 the filters, 9 the pole, 10 the trees), so a change in that order moves all these indices.
std::vector<std::shared_ptr<nodes::ParallaxLayer>> layersOf(const nodes::ParallaxNode& scene) {
  return childrenOf<nodes::ParallaxLayer>(scene);
}

// at() throws on an index past the end, and the reference dynamic_cast throws std::bad_cast on a
// child that is not a Sprite, so a changed layout fails the test instead of reading the wrong
// node.
engine::Sprite& spriteOf(const engine::Node& layer, size_t index) {
  return dynamic_cast<engine::Sprite&>(*layer.children().at(index));
}

// The anchor is compared exactly, but the position only within 1e-3, because positions are
// products of the device ratio r and carry float rounding.
void expectAt(const engine::Node& node, Vec2 anchor, Vec2 position) {
  EXPECT_EQ(node.anchorPoint(), anchor);
  EXPECT_NEAR(node.position().x, position.x, 1e-3);
  EXPECT_NEAR(node.position().y, position.y, 1e-3);
}

using SceneryTest = PresentationTest;

// The two z-3 layers with factor 0 are the green and yellow filter layers, which must not scroll.
TEST_F(SceneryTest, LayersStackFromTheStarsToTheTreesEachWithItsScrollFactor) {
  const auto layers = layersOf(*game->_gameNode);
  const std::vector<LayerRow> expected = {{-1, 0.02f, -1}, {0, 0.03f, -1}, {2, 0.07f, -1}, {3, 0, -1},
                                          {3, 0, -1},      {5, 0.2f, -1},  {6, 0.5f, 102}, {7, 0.65f, 101},
                                          {8, 0.8f, -1},   {9, 1.0f, 103}, {10, 1.5f, -1}};
  ASSERT_EQ(layers.size(), expected.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layers[i]->zOrder(), expected[i].z);
    EXPECT_FLOAT_EQ(layers[i]->speedMultiplier(), expected[i].factor);
    EXPECT_EQ(layers[i]->tag(), expected[i].tag);
  }
  EXPECT_EQ(layers[2], game->_cloudParallax);
  EXPECT_EQ(layers[3], game->_greenLayer);
  EXPECT_EQ(layers[4], game->_yellowLayer);
  EXPECT_EQ(layers[9], game->_gameParallax);
  EXPECT_EQ(game->_gameNode->parent(), game.get());
  EXPECT_EQ(game->_gameNode->zOrder(), 0);

  // Scrolling moves each layer down by its share; the filters stay put.
  game->_gameNode->setParallaxY(100);
  // A layer's y is minus the parallax offset times its factor: 100 × 0.02 gives -2, factor 0 gives
  // 0 and 1.5 gives -150.
  EXPECT_FLOAT_EQ(layers[0]->position().y, -2);
  EXPECT_FLOAT_EQ(layers[3]->position().y, 0);
  EXPECT_FLOAT_EQ(layers[10]->position().y, -150);
}

// Every vertical placement is an authored height times r, and centred nodes sit at w / 2.
TEST_F(SceneryTest, SkyMountainsPondAndPoleArePlacedForTheDeviceRatio) {
  const auto layers = layersOf(*game->_gameNode);
  expectAt(spriteOf(*layers[0], 0), {0, 0}, {0, 360 * r});
  expectAt(spriteOf(*layers[1], 0), {0.5f, 0}, {w / 2, 234 * r});
  expectAt(spriteOf(*layers[5], 0), {0, 0}, {0, 80 * r});

  const auto& pond = *layers[8];
  // The pond holds six children in this order: its base sprite, four wave animations, and a last
  // sprite centred 30r below the water line.
  ASSERT_EQ(pond.childrenCount(), 6u);
  expectAt(spriteOf(pond, 0), {0, 0}, {0, 0});
  const Vec2 waves[] = {
      {w / 2 + 77 * r, 72 * r}, {w / 2 - 23 * r, 86 * r}, {w / 2 - 82 * r, 60 * r}, {w / 2 + 125 * r, 41 * r}};
  for (size_t i = 0; i < 4; ++i) {
    auto wave = std::dynamic_pointer_cast<nodes::SkeletonAnimationNode>(pond.children()[1 + i]);
    ASSERT_TRUE(wave) << i;
    expectAt(*wave, {0.5f, 0}, waves[i]);
  }
  expectAt(spriteOf(pond, 5), {0.5f, 0}, {w / 2, -30 * r});

  const auto pole = game->_gameParallax->getChildByTag(103);
  ASSERT_TRUE(pole);
  // Only the anchor and the horizontal centring are checked, so the pole's y is compared with
  // itself, since the pole's height changes during play.
  expectAt(*pole, {0.5f, 0}, {w / 2, pole->position().y});

  auto trees = std::dynamic_pointer_cast<nodes::SkeletonAnimationNode>(layers[10]->children().at(0));
  ASSERT_TRUE(trees);
  expectAt(*trees, {0.5f, 0}, {w / 2, -3 * r});
}

// Both filters cover the full window but begin invisible with opacity 0.
TEST_F(SceneryTest, FiltersCoverTheWindowAndStartHidden) {
  for (const auto& filter : {game->_greenFilter, game->_yellowFilter}) {
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->contentSize(), (engine::Size{w, h}));
    EXPECT_EQ(filter->opacity(), 0);
    EXPECT_FALSE(filter->isVisible());
  }
  EXPECT_EQ(game->_greenFilter->color(), (engine::Color3B{168, 211, 69}));
  EXPECT_EQ(game->_yellowFilter->color(), (engine::Color3B{250, 255, 99}));
}

// The far row (layer 6, bush tag 102, ground tag 112) and the near row (layer 7, bush tag 101,
// ground tag 111) each share one colour between ground and bushes, with phases 0 and pi.
TEST_F(SceneryTest, BushRowsStandOnGroundOfTheirColourAndSwayHalfACycleApart) {
  const auto layers = layersOf(*game->_gameNode);
  const struct {
    size_t layer;
    float groundHeight, y, speed, phase;
    engine::Color3B color;
  } rows[] = {{6, 210 * r + 4, 120 * r, 0.25f, 0, {25, 44, 52}}, {7, 121 * r + 4, 31 * r, 0.3f, kPi, {17, 22, 28}}};
  ASSERT_EQ(game->_bushes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& layer = *layers[rows[i].layer];
    auto ground = std::dynamic_pointer_cast<nodes::RectangleSprite>(layer.children().at(0));
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->rectSize(), (engine::Size{w, rows[i].groundHeight}));
    EXPECT_EQ(ground->color4F(), engine::Color4F(rows[i].color, 1));
    EXPECT_EQ(ground->position(), (Vec2{0, 0}));
    const auto& bush = game->_bushes[i];
    EXPECT_EQ(bush.get(), layer.children().at(1).get());
    expectAt(*bush, {0, 0}, {-20 * r, rows[i].y});
    EXPECT_EQ(bush->color(), rows[i].color);
    EXPECT_FLOAT_EQ(bush->speed(), rows[i].speed);
    EXPECT_FLOAT_EQ(bush->maxValue(), 5);
    EXPECT_FLOAT_EQ(bush->skewPosition(), rows[i].phase);
  }
  EXPECT_EQ(layers[6]->children()[0]->tag(), 112);
  EXPECT_EQ(layers[7]->children()[0]->tag(), 111);
  EXPECT_EQ(game->_bushes[0]->tag(), 102);
  EXPECT_EQ(game->_bushes[1]->tag(), 101);
}

// Each call adds speed × dt to the phase and sets skewX to 5 × sin(phase): far 0 + 0.25 × 2 = 0.5,
// near pi + 0.3 × 2 = pi + 0.6.
TEST_F(SceneryTest, BushesSkewBySineOfTheirPhaseWhichWrapsIntoOneTurn) {
  const auto& far = game->_bushes[0];
  const auto& near = game->_bushes[1];
  far->setSkewPosition(0);
  near->setSkewPosition(kPi);
  game->updateBushes(2);
  EXPECT_NEAR(far->skewPosition(), 0.5f, 1e-6);
  EXPECT_NEAR(far->skewX(), 5 * std::sin(0.5f), 1e-4);
  EXPECT_NEAR(near->skewX(), 5 * std::sin(kPi + 0.6f), 1e-4);

  // A very long frame carries the phase past two turns; it comes back into [0, 2 pi].
  game->updateBushes(60);
  // 0.5 + 0.25 × 60 = 15.5, and 15.5 mod 2 pi (about 6.283) is about 2.934, which is where the
  // phase must land.
  const float expected = std::fmod(0.5f + 0.25f * 60, 2 * kPi);
  EXPECT_NEAR(far->skewPosition(), expected, 1e-4);
  EXPECT_GE(far->skewPosition(), 0);
  EXPECT_LE(far->skewPosition(), 2 * kPi);
  EXPECT_NEAR(far->skewX(), 5 * std::sin(expected), 1e-3);
}

// The height bands of two clouds overlap.
bool bandsOverlap(const engine::Node& a, const engine::Node& b) {
  // Strict comparisons make the bands half-open, so two clouds that only touch, one's top on the
  // other's bottom, do not count as overlapping.
  return a.position().y < b.position().y + b.contentSize().height &&
         b.position().y < a.position().y + a.contentSize().height;
}

// Each unordered pair of clouds is checked once, and the failure names both indices.
void expectCloudsApart(const engine::Node& sky) {
  const auto& clouds = sky.children();
  for (size_t i = 0; i < clouds.size(); ++i)
    for (size_t j = i + 1; j < clouds.size(); ++j) EXPECT_FALSE(bandsOverlap(*clouds[i], *clouds[j])) << i << " " << j;
}

TEST_F(SceneryTest, ThreeCloudsStartSpreadAcrossTheSkyInBandsOfTheirOwn) {
  const auto clouds = childrenOf<game::CloudSprite>(*game->_cloudParallax);
  ASSERT_EQ(clouds.size(), 3u);
  ASSERT_EQ(game->_cloudParallax->childrenCount(), 3u);
  for (const auto& cloud : clouds) {
    EXPECT_EQ(cloud->anchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(cloud->opacity(), 75);
    EXPECT_GE(std::abs(cloud->speed()), 7);
    EXPECT_LT(std::abs(cloud->speed()), 22);
    EXPECT_GE(cloud->position().y, 258 * r);
    EXPECT_LT(cloud->position().y, 423 * r);
    // One frame of drift at most from the initial placement across the whole width.
    EXPECT_GE(cloud->position().x, -1);
    EXPECT_LT(cloud->position().x, w + 1);
  }
  expectCloudsApart(*game->_cloudParallax);
}

TEST_F(SceneryTest, NewCloudsEnterFromOutsideTheEdgeTheyMoveAwayFrom) {
  // A fixed seed makes the placement repeatable. The loop calls updateClouds with dt 0 up to 40
  // times, so clouds do not move while a fourth one is being placed.
  os::Random::instance().seed(99);
  game->_cloudCount = 4;
  for (int i = 0; i < 40 && game->_cloudParallax->childrenCount() < 4; ++i) game->updateClouds(0);
  ASSERT_EQ(game->_cloudParallax->childrenCount(), 4u);
  const auto newcomer = std::static_pointer_cast<game::CloudSprite>(game->_cloudParallax->children().back());
  // A cloud with negative speed drifts left, so it must appear 0.6 of its width beyond the right
  // edge; one drifting right appears that far beyond the left edge.
  const float margin = 0.6f * newcomer->contentSize().width;
  EXPECT_FLOAT_EQ(newcomer->position().x, newcomer->speed() < 0 ? w + margin : -margin);
  expectCloudsApart(*game->_cloudParallax);
}

TEST_F(SceneryTest, ACloudLeavesOnlyOnceItIsSixTenthsOfItsWidthPastTheEdge) {
  game->_cloudCount = 1;
  auto& sky = *game->_cloudParallax;
  while (sky.childrenCount() > 1) sky.removeChild(sky.children().back().get());
  const auto cloud = std::static_pointer_cast<game::CloudSprite>(sky.children().front());
  cloud->setSpeed(-10);
  const float margin = 0.6f * cloud->contentSize().width;
  // The cloud starts 1 point inside the margin; at speed -10, a step of 0.1 s moves it exactly 1
  // point, onto -margin.
  cloud->setPosition(-margin + 1, cloud->position().y);

  game->updateClouds(0.1f);  // to exactly the margin: still there
  ASSERT_EQ(sky.childrenCount(), 1u);
  EXPECT_EQ(sky.children().front(), cloud);
  EXPECT_FLOAT_EQ(cloud->position().x, -margin);

  // The next step takes it to -margin - 1, strictly past the limit; the replacement is added by
  // the following call, not by the one that removed it.
  game->updateClouds(0.1f);  // past it: gone, and a new cloud waits outside an edge for the next frame
  EXPECT_EQ(sky.childrenCount(), 0u);
  game->updateClouds(0);
  ASSERT_EQ(sky.childrenCount(), 1u);
  EXPECT_NE(sky.children().front(), cloud);
}

// With a count of 1 below the three clouds present, one update must leave all three in place.
TEST_F(SceneryTest, AFewerCloudCountRemovesNoCloudAndAFullSkyGivesFewerClouds) {
  game->_cloudCount = 1;
  game->updateClouds(1.0f / 60);
  EXPECT_EQ(game->_cloudParallax->childrenCount(), 3u);

  // Far more clouds than the band can hold: placement gives up and no clouds overlap.
  game->_cloudCount = 40;
  // Placement may give up, so the count only has to lie between the three clouds already there and
  // the 40 asked for.
  game->updateClouds(0);
  const size_t count = game->_cloudParallax->childrenCount();
  EXPECT_GE(count, 3u);
  EXPECT_LT(count, 40u);
  expectCloudsApart(*game->_cloudParallax);
}

// Thirty frames of 1/60 s are 0.5 s: the cloud moves speed × 0.5 and the far bushes' phase gains
// 0.25 × 0.5 = 0.125, even on the menu.
TEST_F(SceneryTest, CloudsAndBushesMoveOnTheMenuEveryFrame) {
  const auto cloud = std::static_pointer_cast<game::CloudSprite>(game->_cloudParallax->children().front());
  const float x = cloud->position().x, phase = game->_bushes[0]->skewPosition();
  runFrames(30);
  EXPECT_NEAR(cloud->position().x, x + cloud->speed() * 0.5f, 1e-3);
  EXPECT_NEAR(game->_bushes[0]->skewPosition(), phase + 0.25f * 0.5f, 1e-4);
}

}  // namespace
