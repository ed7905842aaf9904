// The rotating backdrop: its three batch nodes, the ground and sky, the scenery pieces on their wheels, and the
// turning with its wrap from one side to the other. Uses a small "allParts" atlas written into a bundle of its own.
#include "framework/widgets/rotation_parallax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "os/paths.h"

namespace {

using render_testing::AtlasFrame;

// One shared phone description of 320 x 480 points, held as a function-local static. It is built
// on first use and lives for the whole run, so each backdrop can refer to it.
const device::GuiManager& device() {
  static const device::GuiManager phone(false, {320, 480});
  return phone;
}

// Gives each test a freshly created backdrop. Tests that need a clean start again mid-way reassign
// it.
class RotationParallaxTest : public ::testing::Test {
 protected:
  // Runs once before the suite. It writes the atlas files, points the bundle there, sets the
  // content scale and then registers the atlas, so every frame name below resolves. Registering
  // only works after the bundle dir points at the written files.
  static void SetUpTestSuite() {
    const std::filesystem::path bundle = os::Paths::dataDir() / "parallax-bundle";
    std::filesystem::create_directories(bundle / "Atlases");
    // Each frame is a rectangle of the 128 x 128 image. The frame heights used below feed the
    // expected heights: Street_Front 100, Street_Back and the tarmac 40, Sky 60 and Sea 30.
    const std::vector<AtlasFrame> frames = {
        {"bg-smallisland", {0, 0, 8, 8}, false, {}, {8, 8}},
        {"bg-city", {8, 0, 8, 8}, false, {}, {8, 8}},
        {"bg-pyramids", {16, 0, 8, 8}, false, {}, {8, 8}},
        {"bg-greek", {24, 0, 8, 8}, false, {}, {8, 8}},
        {"MainMenu_WhiteCloud1", {32, 0, 8, 8}, false, {}, {8, 8}},
        {"MainMenu_WhiteCloud2", {40, 0, 8, 8}, false, {}, {8, 8}},
        {"Street_Front", {0, 8, 32, 100}, false, {}, {32, 100}},
        {"MainMenu_Grass", {32, 8, 32, 100}, false, {}, {32, 100}},
        {"MainMenu_Tarmac_Straight", {64, 8, 32, 40}, false, {}, {32, 40}},
        {"Street_Back", {96, 8, 32, 40}, false, {}, {32, 40}},
        {"Sky", {64, 48, 32, 60}, false, {}, {32, 60}},
        {"Sea", {96, 48, 32, 30}, false, {}, {32, 30}},
    };
    // The frame list names the texture file written just below and gives its size as 128 x 128.
    render_testing::writeBytes(bundle / "Atlases" / "allParts.plist",
                               render_testing::frameListXml(frames, "allParts.pvr.ccz", {128, 128}));
    engine::Image image;
    image.width = image.height = 128;
    // 128 x 128 pixels at 4 bytes each is 65536 bytes, all set to 255: a plain white, fully opaque
    // texture.
    image.pixels.assign(128 * 128 * 4, 255);
    render_testing::writeBytes(bundle / "Atlases" / "allParts.pvr.ccz", render_testing::pvrCczBytes(image, true));
    os::Paths::setBundleDir(bundle);
    // With a scale factor of 1, point sizes equal the atlas's pixel sizes. That keeps the frame
    // heights above usable as the expected lengths directly.
    engine::Director::instance().setContentScaleFactor(1);
    data::AssetManager::instance().registerAtlas("allParts");
  }

  // The default member initializer builds a new backdrop for each test on the phone device.
  std::shared_ptr<framework::widgets::RotationParallax> backdrop =
      framework::widgets::RotationParallax::create(device());
};

TEST_F(RotationParallaxTest, DrawsThroughThreeBatchNodesOfTheAtlas) {
  // Listed back to front, so each node lines up with its expected z order: -2, 0 and 2.
  const std::shared_ptr<engine::SpriteBatchNode> batches[] = {backdrop->bgNode(), backdrop->middleNode(),
                                                              backdrop->fgNode()};
  const int zs[] = {-2, 0, 2};
  std::set<engine::Node*> distinct;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(batches[i]);
    distinct.insert(batches[i].get());
    EXPECT_EQ(batches[i]->parent(), backdrop.get());
    EXPECT_EQ(batches[i]->zOrder(), zs[i]);
    // All three batch nodes draw from the one atlas texture. The texture is fetched through one of
    // the atlas's frames to compare against.
    EXPECT_EQ(batches[i]->texture(), engine::SpriteFrameCache::instance().spriteFrameByName("bg-city")->texture());
  }
  // Three distinct pointers, so the batch nodes are separate nodes and not one node reused.
  EXPECT_EQ(distinct.size(), 3u);
  auto second = framework::widgets::RotationParallax::create(device());
  // A second backdrop builds batch nodes of its own rather than sharing the first one's.
  EXPECT_NE(second->bgNode(), backdrop->bgNode());
}

TEST_F(RotationParallaxTest, GroundStripsAndTheHeightThePiecesStandOn) {
  struct Case {
    const char* front;
    const char* back;
    float height;
    int frontZ;
  };
  // With only a front strip, the height is that frame's 100. Adding a back strip gives 0.85 x 140
  // = 119. With both names empty the height is 0 and there is no street node to check. Grass
  // stands behind at z -2, while the street front stands at z 2.
  const Case cases[] = {
      {"Street_Front", "", 100, 2},
      {"MainMenu_Grass", "", 100, -2},
      {"Street_Front", "Street_Back", 0.85f * 140, 2},
      {"Street_Front", "MainMenu_Tarmac_Straight", 0.85f * 140, 2},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.front) + " + " + c.back);
    // A new backdrop for each case, so strips from the previous case do not linger.
    backdrop = framework::widgets::RotationParallax::create(device());
    backdrop->drawStreet(c.front, c.back);
    EXPECT_FLOAT_EQ(backdrop->getStreetHeight(), c.height);
    // An empty front name makes no street node, so the node checks are skipped.
    if (*c.front) {
      ASSERT_TRUE(backdrop->street());
      EXPECT_EQ(backdrop->street()->parent(), backdrop->fgNode().get());
      EXPECT_EQ(backdrop->street()->zOrder(), c.frontZ);
      // The x value, 160, is half of the 320-point phone width.
      EXPECT_EQ(backdrop->street()->position(), (engine::Point{160, 330}));
    }
  }

  backdrop = framework::widgets::RotationParallax::create(device());
  backdrop->drawStreet("Street_Front", "Street_Back");
  // The back strip goes on the middle batch node at z -2 and is anchored at its bottom-left
  // corner.
  const auto& back = backdrop->bgStreet();
  EXPECT_EQ(back->parent(), backdrop->middleNode().get());
  EXPECT_EQ(back->zOrder(), -2);
  EXPECT_EQ(back->anchorPoint(), (engine::Point{0, 0}));
  EXPECT_EQ(back->position(), (engine::Point{0, 80}));
  // Street_Back is laid as a single tile, so there is no second back strip.
  EXPECT_EQ(backdrop->bgStreet2(), nullptr);

  // Tarmac is laid in front, in two tiles one window apart.
  backdrop = framework::widgets::RotationParallax::create(device());
  // Tarmac moves to the front batch node at z 3, just above the street front's 2. Its second tile
  // starts 320 points to the right, one window width away.
  backdrop->drawStreet("Street_Front", "MainMenu_Tarmac_Straight");
  EXPECT_EQ(backdrop->bgStreet()->parent(), backdrop->fgNode().get());
  EXPECT_EQ(backdrop->bgStreet()->zOrder(), 3);
  EXPECT_EQ(backdrop->bgStreet()->position(), (engine::Point{0, 80}));
  ASSERT_TRUE(backdrop->bgStreet2());
  EXPECT_EQ(backdrop->bgStreet2()->position(), (engine::Point{320, 80}));
  EXPECT_EQ(backdrop->bgStreet2()->anchorPoint(), (engine::Point{0, 0}));

  backdrop = framework::widgets::RotationParallax::create(device());
  // The sea takes the street slot: the street height becomes the Sea frame's height of 30.
  backdrop->drawSea("Sea", 50);
  EXPECT_EQ(backdrop->street()->position(), (engine::Point{160, 65}));
  EXPECT_FLOAT_EQ(backdrop->getStreetHeight(), 30);
}

TEST_F(RotationParallaxTest, PiecesStandOnWheelsBelowTheStreet) {
  backdrop->drawStreet("Street_Front", "Street_Back");
  // The street height is 119 here. Each piece's y is measured down from it, so a tree stands at
  // 119 - 450 = -331.
  const float street = backdrop->getStreetHeight();
  struct Case {
    // A pointer to one of the backdrop's makers, so one loop can cover all four kinds of piece.
    void (framework::widgets::RotationParallax::*make)();
    int tag;
    const char* frame;
    float depth, anchor;
    int z;
  } cases[] = {
      {&framework::widgets::RotationParallax::makeTree, framework::widgets::RotationParallax::PieceSmallIsland,
       "bg-smallisland", 450, -11, -5},
      {&framework::widgets::RotationParallax::makeHouses, framework::widgets::RotationParallax::PieceCity, "bg-city",
       620, -10, -4},
      {&framework::widgets::RotationParallax::makeSmallHouses, framework::widgets::RotationParallax::PiecePyramids,
       "bg-pyramids", 640, -10, -4},
      {&framework::widgets::RotationParallax::makeGreek, framework::widgets::RotationParallax::PieceGreek, "bg-greek",
       495, -10, -5},
  };
  // These collect what twelve draws of each kind produced. They show that the random choice
  // reaches all four scales and more than eight angles.
  std::set<float> scales, rotations;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    for (int i = 0; i < 12; ++i) {
      (backdrop.get()->*c.make)();
      // The piece just made is the last entry in sprites().
      const auto& piece = backdrop->sprites().back();
      EXPECT_EQ(piece->tag(), c.tag);
      EXPECT_TRUE(piece->isFrameDisplayed(engine::SpriteFrameCache::instance().spriteFrameByName(c.frame)));
      EXPECT_EQ(piece->parent(), backdrop->bgNode().get());
      EXPECT_EQ(piece->zOrder(), c.z);
      // Pieces stand at the middle of the screen, far below the street, so they sit on a large
      // wheel that turns around a point above them.
      EXPECT_EQ(piece->position(), (engine::Point{160, street - c.depth}));
      const float s = piece->scale();
      scales.insert(s);
      // Exact float equality: the scale must be one of exactly these four values.
      EXPECT_TRUE(s == 1.0f || s == 0.9f || s == 0.8f || s == 0.7f) << s;
      // The anchor is stretched inversely to the scale. For example, a tree at scale 0.8 gets an
      // anchor y of -11 / 0.8 = -13.75, so every size turns on the same wheel.
      EXPECT_FLOAT_EQ(piece->anchorPoint().y * s, c.anchor) << "the same wheel for every scale";
      EXPECT_FLOAT_EQ(piece->anchorPoint().x, 0.5f);
      const float r = piece->rotation();
      rotations.insert(r);
      // Starting angles are multiples of 5 between -50 and 45.
      EXPECT_TRUE(r >= -50 && r <= 45 && std::fmod(r, 5.0f) == 0) << r;
    }
  }
  EXPECT_EQ(scales.size(), 4u);
  EXPECT_GT(rotations.size(), 8u);

  // Only the total is checked. Counts of 2, 0, -1 and 1 add three sprites in all.
  const size_t before = backdrop->sprites().size();
  backdrop->drawSmallIslands(2);
  backdrop->drawIslands(0);
  backdrop->drawPyramids(-1);
  backdrop->drawGreek(1);
  EXPECT_EQ(backdrop->sprites().size(), before + 3);
}

TEST_F(RotationParallaxTest, SkyIsAPictureOrAGradientWithOneCloudMoreThanAsked) {
  struct Case {
    int clouds;
    size_t made;
  } cases[] = {{-1, 0}, {0, 1}, {2, 3}};
  for (const Case& c : cases) {
    backdrop = framework::widgets::RotationParallax::create(device());
    backdrop->drawSky("Sky", false, {}, {}, c.clouds, {200, 100, 50});
    EXPECT_EQ(backdrop->sprites().size(), c.made) << c.clouds;
  }
  // The sky picture is the background batch node's child with no tag. Clouds and pieces carry
  // tags, so this lookup finds the picture.
  const auto sky = backdrop->bgNode()->getChildByTag(engine::Node::kNoTag);
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->zOrder(), -10);
  // Written as 480 - 30 + 30 to mirror the tablet case, where only the last term doubles: 1024 -
  // 30 + 60.
  EXPECT_EQ(sky->position(), (engine::Point{160, 480 - 30 + 30}));

  backdrop = framework::widgets::RotationParallax::create(device());
  // An empty frame name with the gradient flag set draws a gradient instead of a picture. Asking
  // for 40 clouds makes both cloud tags and both frames likely to appear.
  backdrop->drawSky("", true, {10, 20, 30, 255}, {200, 210, 220, 255}, 40, {200, 100, 50});
  std::shared_ptr<engine::LayerGradient> gradient;
  // The gradient is a direct child of the backdrop, not of a batch node, so it is found by casting
  // each child in turn.
  for (const auto& child : backdrop->children()) {
    if (auto g = std::dynamic_pointer_cast<engine::LayerGradient>(child)) gradient = g;
  }
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->zOrder(), -10);
  // The colours are swapped on purpose. The end colour sits at the bottom and the start colour at
  // the top, along a vector running up the full 480-point height.
  EXPECT_EQ(gradient->startColor(), (engine::Color3B{200, 210, 220})) << "the end colour at the bottom";
  EXPECT_EQ(gradient->endColor(), (engine::Color3B{10, 20, 30})) << "the start colour at the top";
  EXPECT_EQ(gradient->vector(), (engine::Vec2{0, 480}));
  EXPECT_EQ(gradient->contentSize(), (engine::Size{320, 480}));

  std::set<int> tags;
  std::set<std::string> frames;
  for (const auto& cloud : backdrop->sprites()) {
    tags.insert(cloud->tag());
    frames.insert(
        cloud->displayFrame() == engine::SpriteFrameCache::instance().spriteFrameByName("MainMenu_WhiteCloud1") ? "1"
                                                                                                                : "2");
    EXPECT_EQ(cloud->color(), (engine::Color3B{200, 100, 50}));
    EXPECT_EQ(cloud->zOrder(), -9);
    // As with the pieces, anchor y times scale is fixed, so every cloud turns on the same wheel.
    EXPECT_FLOAT_EQ(cloud->anchorPoint().y * cloud->scale(), -4);
    const float y = cloud->position().y;
    // Cloud heights are whole numbers from -50 to 69.
    EXPECT_TRUE(y >= -50 && y <= 69 && y == std::floor(y)) << y;
  }
  EXPECT_EQ(tags, (std::set<int>{framework::widgets::RotationParallax::PieceCloudTurningBack,
                                 framework::widgets::RotationParallax::PieceCloud}));
  EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RotationParallaxTest, OnATabletEveryLengthIsDoubled) {
  static const device::GuiManager tablet(true, {768, 1024});
  backdrop = framework::widgets::RotationParallax::create(tablet);
  backdrop->drawStreet("Street_Front", "Street_Back");
  // The y value doubles the phone's 330, and the x value is half of the 768-point width.
  EXPECT_EQ(backdrop->street()->position(), (engine::Point{384, 660}));
  EXPECT_EQ(backdrop->bgStreet()->position(), (engine::Point{0, 100 - 40}));
  const float street = backdrop->getStreetHeight();
  // Each depth is double the phone's: 450, 620, 640 and 495 become 900, 1240, 1280 and 990.
  const struct {
    void (framework::widgets::RotationParallax::*make)();
    float depth;
  } pieces[] = {{&framework::widgets::RotationParallax::makeTree, 900},
                {&framework::widgets::RotationParallax::makeHouses, 1240},
                {&framework::widgets::RotationParallax::makeSmallHouses, 1280},
                {&framework::widgets::RotationParallax::makeGreek, 990}};
  for (const auto& piece : pieces) {
    (backdrop.get()->*piece.make)();
    EXPECT_EQ(backdrop->sprites().back()->position(), (engine::Point{384, street - piece.depth}));
  }

  backdrop = framework::widgets::RotationParallax::create(tablet);
  backdrop->drawSky("Sky", false, {}, {}, 30, {255, 255, 255});
  const auto sky = backdrop->bgNode()->getChildByTag(engine::Node::kNoTag);
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->position(), (engine::Point{384, 1024 - 30 + 60}));
  // Clouds stand at (0 to 119 - 50) x 2: even heights from -100 to 138, some beyond the phone's 69.
  float highest = -1000;
  for (const auto& cloud : backdrop->sprites()) {
    const float y = cloud->position().y;
    EXPECT_GE(y, -100);
    EXPECT_LE(y, 138);
    EXPECT_EQ(std::fmod(y, 2.0f), 0);
    highest = std::max(highest, y);
  }
  // A cloud above 69 could only come from the doubled range, so this separates the tablet result
  // from the phone's.
  EXPECT_GT(highest, 69);
  backdrop->drawSea("Sea", 50);
  // The x value follows the tablet's half width, 384, while y stays 65 as on the phone.
  EXPECT_EQ(backdrop->street()->position(), (engine::Point{384, 65}));
}

TEST_F(RotationParallaxTest, PiecesTurnByKindAndSpeed) {
  backdrop->makeTree();
  backdrop->makeHouses();
  backdrop->makeSmallHouses();
  backdrop->makeGreek();
  std::set<int> cloudTags;
  // The cloud kind is chosen at random, so clouds are made until both tags have been seen.
  while (cloudTags.size() < 2) {
    backdrop->makeCloudsWithColor({255, 255, 255});
    cloudTags.insert(backdrop->sprites().back()->tag());
  }
  // Zeroes every angle, advances the backdrop one second and records each tag's angle. Pieces that
  // share a tag overwrite each other in the map, which works because they turn alike.
  auto turnsAfterASecond = [&] {
    for (const auto& piece : backdrop->sprites()) piece->setRotation(0);
    backdrop->update(1);
    std::map<int, float> turn;
    for (const auto& piece : backdrop->sprites()) turn[piece->tag()] = piece->rotation();
    return turn;
  };
  using Turns = std::map<int, float>;
  // The default turn per second, keyed by tag: most kinds move -0.25, one cloud kind -0.5 and the
  // other +0.5.
  EXPECT_EQ(turnsAfterASecond(), (Turns{{0, -0.25f}, {1, -0.25f}, {2, -0.25f}, {3, -0.5f}, {4, 0.5f}, {5, -0.25f}}));
  backdrop->setRotationSpeed(2);
  backdrop->rotateSmallIslands(true, false, true, false, true);
  // At speed 2, each piece still turning moves -1 per second. With these five flags, tags 1, 3 and
  // 4 stand still.
  EXPECT_EQ(turnsAfterASecond(), (Turns{{0, -1}, {1, 0}, {2, -1}, {3, 0}, {4, 0}, {5, -1}}));
}

TEST_F(RotationParallaxTest, PieceLeavingOneSideComesBackBeyondTheOther) {
  backdrop->makeTree();
  // Clouds are made until the newest one carries the PieceCloud tag. The tree made first stays at
  // the front of sprites().
  while (backdrop->sprites().back()->tag() != framework::widgets::RotationParallax::PieceCloud)
    backdrop->makeCloudsWithColor({});
  const auto& island = backdrop->sprites().front();
  const auto& cloud = backdrop->sprites().back();
  // Both are set just past the ±50 edge. After 0.1 s the island (turning negatively) must reappear
  // between 50 and 59, and the cloud (turning positively) between -59 and -50.
  island->setRotation(-50.2f);
  cloud->setRotation(50.5f);
  backdrop->update(0.1f);
  EXPECT_TRUE(island->rotation() >= 50 && island->rotation() <= 59) << island->rotation();
  EXPECT_TRUE(cloud->rotation() >= -59 && cloud->rotation() <= -50) << cloud->rotation();
  // Each keeps turning in from there rather than flicking back.
  const float islandAt = island->rotation(), cloudAt = cloud->rotation();
  // Ten steps of 0.1 s make one second, so the island should move by its -0.25 rate and the cloud
  // by its +0.5 rate, with no second wrap.
  for (int i = 0; i < 10; ++i) backdrop->update(0.1f);
  EXPECT_NEAR(island->rotation(), islandAt - 0.25f, 1e-4);
  EXPECT_NEAR(cloud->rotation(), cloudAt + 0.5f, 1e-4);
  // A piece that does not turn stays where it is.
  backdrop->rotateSmallIslands(false, true, true, true, true);
  island->setRotation(55);
  backdrop->update(0.1f);
  EXPECT_FLOAT_EQ(island->rotation(), 55);
}

}  // namespace
