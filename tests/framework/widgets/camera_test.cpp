// The camera: the shorter way round, rate-limited easing, and layers touched only when a value changes.
#include "framework/widgets/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/node.h"

namespace {

// Results lie in [-180, 180]. Tracing 350 to 10: 10 - 350 = -340, and adding 360 gives 20. An
// exact half turn keeps its direction's sign: 0 to 180 gives +180, and 180 to 0 gives -180. Whole
// turns reduce to 0, as in 720 to 0.
TEST(ShortestAngleDifferenceTest, TurnsTheShorterWay) {
  struct Case {
    float current, target, turn;
  } cases[] = {
      {350, 10, 20}, {10, 350, -20}, {0, 200, -160}, {200, 0, 160},   {0, 180, 180},  {180, 0, -180},
      {-30, 330, 0}, {720, 0, 0},    {0, 360, 0},    {-540, 0, -180}, {-390, 10, 40}, {45.5f, 44, -1.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(framework::widgets::shortestAngleDifference(c.current, c.target), c.turn)
        << c.current << " -> " << c.target;
  }
  // An infinite angle returns NaN instead of looping forever while it reduces.
  EXPECT_TRUE(std::isnan(framework::widgets::shortestAngleDifference(INFINITY, 0))) << "no endless normalising";
}

// Counts how often the camera sets each value on it.
class SpyNode : public engine::Node {
 public:
  // Each override counts the call and then passes it to the base node, so the layer's value still
  // reads back as set.
  void setScale(float s) override {
    ++scales;
    Node::setScale(s);
  }
  void setRotation(float degrees) override {
    ++rotations;
    Node::setRotation(degrees);
  }
  void setPosition(engine::Vec2 p) override {
    ++positions;
    Node::setPosition(p);
  }
  using Node::setPosition;
  // These counts show how often the camera writes each value, not whether the value changed.
  int scales = 0, rotations = 0, positions = 0;
};

TEST(CameraTest, TurnsThroughHalfARoundWithoutLeavingTheRange) {
  auto layer = std::make_shared<SpyNode>(), turner = std::make_shared<SpyNode>();
  framework::widgets::Camera camera(layer, turner, device::GuiManager(false, {320, 480}));
  // Forty steps of 0.05 s give 2 s, which is more than the 1.7 s needed at 100 degrees per second.
  camera.setTargetRotation(170);
  for (int i = 0; i < 40; ++i) camera.update(0.05f);
  ASSERT_FLOAT_EQ(camera.rotation(), 170);
  camera.setTargetRotation(-170);
  std::vector<float> shown;
  for (int i = 0; i < 6; ++i) {
    camera.update(0.05f);
    shown.push_back(turner->rotation());
    EXPECT_FLOAT_EQ(turner->rotation(), camera.rotation());
  }
  // At 100 degrees per second each 0.05 s step turns 5 degrees. The camera goes up through 180 and
  // wraps to -175, covering 20 degrees instead of 340, then holds at the target.
  EXPECT_EQ(shown, (std::vector<float>{175, 180, -175, -170, -170, -170}));
}

TEST(CameraTest, EasesAtMostTheRateLimits) {
  auto layer = std::make_shared<SpyNode>(), turner = std::make_shared<SpyNode>();
  framework::widgets::Camera camera(layer, turner, device::GuiManager(false, {320, 480}));
  camera.setTargetRotation(-90);
  camera.setTargetScale(0.5f);
  for (int i = 0; i < 5; ++i) camera.update(0.1f);
  // After 0.5 s the rotation has moved 40 degrees, the same 100 degrees per second, and the scale
  // has moved only 0.05.
  EXPECT_FLOAT_EQ(camera.rotation(), -50);
  EXPECT_NEAR(camera.scale(), 0.95f, 1e-5);
  EXPECT_NEAR(layer->scale(), 0.95f, 1e-5);
  for (int i = 0; i < 100; ++i) camera.update(0.1f);
  // A hundred more steps land exactly on both targets with no overshoot.
  EXPECT_FLOAT_EQ(camera.rotation(), -90);
  EXPECT_FLOAT_EQ(camera.scale(), 0.5f);
}

TEST(CameraTest, MovesTheLayerOppositeToItsPositionOnlyWhenSomethingChanged) {
  for (const bool tablet : {false, true}) {
    SCOPED_TRACE(tablet);
    auto layer = std::make_shared<SpyNode>(), turner = std::make_shared<SpyNode>();
    framework::widgets::Camera camera(layer, turner, device::GuiManager(tablet, {320, 480}));
    const float r = tablet ? 2 : 1;
    camera.update(0.1f);
    // With nothing set, an update writes nothing to either layer.
    EXPECT_EQ(layer->scales + layer->positions + turner->rotations, 0);

    camera.setPosition({10, -4});
    camera.update(0.1f);
    // The layer moves opposite to the camera's position, scaled by 2 on a tablet and by 1
    // otherwise.
    EXPECT_EQ(layer->position(), (engine::Point{-10 * r, 4 * r}));
    EXPECT_EQ(layer->positions, 1);
    camera.update(0.1f);
    // A second update with no change leaves the layer's position count at one.
    EXPECT_EQ(layer->positions, 1);
    EXPECT_EQ(layer->scales, 0);
    EXPECT_EQ(turner->rotations, 0);

    // The position is kept at the scale of the moment it was set.
    camera.setTargetScale(2);
    for (int i = 0; i < 120; ++i) camera.update(0.1f);
    ASSERT_FLOAT_EQ(camera.scale(), 2);
    camera.setPosition({10, 0});
    // A position set while the scale is 2 is stored doubled: {10, 0} is kept as {20, 0}.
    EXPECT_EQ(camera.position(), (engine::Point{20, 0}));
  }
}

TEST(CameraTest, LayersThatAreGoneAreLeftAlone) {
  auto layer = std::make_shared<SpyNode>(), turner = std::make_shared<SpyNode>();
  framework::widgets::Camera camera(layer, turner, device::GuiManager(false, {320, 480}));
  layer.reset();
  turner.reset();
  camera.setTargetRotation(30);
  camera.setTargetScale(2);
  camera.setPosition({5, 5});
  camera.update(0.1f);
  // The camera does not keep the released layers alive, and it reports them as gone.
  EXPECT_EQ(camera.targetLayer(), nullptr);
  EXPECT_EQ(camera.rotationLayer(), nullptr);
  // Easing still runs without the layers: 0.1 s at 100 degrees per second gives 10.
  EXPECT_FLOAT_EQ(camera.rotation(), 10);
}

}  // namespace
