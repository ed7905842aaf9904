// Sprites on the headless GL context: colour, opacity and flips; rotated and trimmed atlas frames; sprites of one
// texture, plain or under a batch node, drawing in one call exactly what they draw one by one.
#include <gtest/gtest.h>

#include "engine/quad_batcher.h"
#include "engine/render_fixture.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "engine/texture_cache.h"
#include "os/log.h"
#include "support/log_capture.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using render_testing::nearColor;

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};

// Quadrants of an image w x h pixels (x right, y down): red top-left, green top-right, blue bottom-left, white.
Color4B quadrant(int x, int y, int width, int height) {
  // The halves split at width / 2 and height / 2: in a 16 x 8 image, x 0..7 is left and y 0..3 is
  // top.
  const bool left = x < width / 2, top = y < height / 2;
  return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
}

class SpriteRendering : public render_testing::RenderTest {};

// The 16 x 16 texture draws as 8 x 8 points, two texels a point. Samples at 18 and 22 fall in the
// middle of each quadrant, with y up, and 15.5 and 24.5 lie just outside the sprite on the black
// clear.
TEST_F(SpriteRendering, ColourOpacityAndFlips) {
  auto texture =
      engine::Texture2D::create(render_testing::imageOf(16, 16, [](int x, int y) { return quadrant(x, y, 16, 16); }));
  const struct {
    const char* what;
    bool flipX, flipY;
    Color3B color;
    uint8_t opacity;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"plain", false, false, Color3B::white(), 255, kRed, kGreen, kBlue, kWhite},
      {"flip x", true, false, Color3B::white(), 255, kGreen, kRed, kWhite, kBlue},
      {"flip y", false, true, Color3B::white(), 255, kBlue, kWhite, kRed, kGreen},
      {"flip both", true, true, Color3B::white(), 255, kWhite, kBlue, kGreen, kRed},
      {"tinted", false, false, {255, 128, 0}, 255, kRed, {0, 128, 0, 255}, kBlack, {255, 128, 0, 255}},
      {"half opacity over black",
       false,
       false,
       Color3B::white(),
       128,
       {128, 0, 0, 255},
       {0, 128, 0, 255},
       {0, 0, 128, 255},
       {128, 128, 128, 255}},
  };
  // Tinting multiplies each texel: with {255, 128, 0}, green becomes 0, 128, 0, blue becomes black
  // and white becomes 255, 128, 0. Half opacity scales each colour to about 128 over black.
  for (const auto& c : cases) {
    auto sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(20, 20);  // 8 x 8 points, centred: 16..24 both ways
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    const auto frame = drawFrame(sprite);
    EXPECT_TRUE(nearColor(frame.at(18, 22), c.topLeft)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(22, 22), c.topRight)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(18, 18), c.bottomLeft)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(22, 18), c.bottomRight)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(15.5f, 20), kBlack)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(24.5f, 20), kBlack)) << c.what;
    // Each sprite drawn on its own takes one draw call.
    EXPECT_EQ(drawCallsLastFrame(), 1u);
  }
}

// A straight-alpha red at alpha 128 shows as red 128 over black, which is the colour multiplied by
// its alpha when the PNG is loaded.
TEST_F(SpriteRendering, StraightAlphaPngIsPremultipliedOnLoad) {
  const auto folder = render_testing::scratchFolder("png");
  engine::Image image = render_testing::solidImage(4, 4, {255, 0, 0, 128});
  ASSERT_TRUE(engine::writePNG(image, folder / "half.png"));
  auto sprite = engine::Sprite::create((folder / "half.png").string());
  ASSERT_TRUE(sprite);
  sprite->setPosition(10, 10);
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(10, 10), {128, 0, 0, 255}));
}

// SetUp writes a compressed atlas and its frame list to a scratch folder and loads the frames into
// the shared SpriteFrameCache. TearDown removes them, so no frame outlives its test.
class AtlasRendering : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const auto folder = render_testing::scratchFolder("atlas");
    // 32 x 16 pixels. "turned.png" is 16 x 8 quadrants stored turned clockwise at (0,0) as an 8 x 16 region;
    // "trimmed.png" is a yellow 8 x 4 region at (16,0) of a 16 x 16 image, its centre 2 right and 3 up.
    const engine::Image atlas = render_testing::imageOf(32, 16, [](int x, int y) {
      // For example, region texel (7, 0) shows the frame's (0, 0), red. The frame's top-left
      // therefore sits at the region's top-right, where a clockwise turn puts it.
      if (x < 8) return quadrant(y, 7 - x, 16, 8);  // region (x, y) shows the frame's (u = y, v = 7 - x)
      if (x >= 16 && x < 24 && y < 4) return kYellow;
      return Color4B{0, 0, 0, 0};
    });
    render_testing::writeBytes(folder / "atlas.pvr.ccz", render_testing::pvrCczBytes(atlas, false));
    // Each entry gives the name, rectangle, whether the frame is turned, the offset and the
    // untrimmed size. The turned frame is listed at its upright 16 x 8, not as the 8 x 16 region
    // it occupies.
    render_testing::writeBytes(folder / "atlas.plist",
                               render_testing::frameListXml({{"turned.png", {0, 0, 16, 8}, true, {0, 0}, {16, 8}},
                                                             {"trimmed.png", {16, 0, 8, 4}, false, {2, 3}, {16, 16}}},
                                                            "atlas.pvr.ccz", {32, 16}));
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile((folder / "atlas.plist").string()));
  }
  void TearDown() override { engine::SpriteFrameCache::instance().removeSpriteFrames(); }
};

TEST_F(AtlasRendering, RotatedFrameDrawsUpright) {
  auto sprite = engine::Sprite::createWithSpriteFrameName("turned.png");
  ASSERT_TRUE(sprite);
  // Its 16 x 8 pixels make 8 x 4 points, so the content size is the upright one.
  EXPECT_EQ(sprite->contentSize(), engine::Size(8, 4));
  sprite->setPosition(20, 20);  // x 16..24, y 18..22
  const auto frame = drawFrame(sprite);
  EXPECT_TRUE(nearColor(frame.at(17, 21), kRed));
  EXPECT_TRUE(nearColor(frame.at(23, 21), kGreen));
  EXPECT_TRUE(nearColor(frame.at(17, 19), kBlue));
  EXPECT_TRUE(nearColor(frame.at(23, 19), kWhite));

  // Flipping across x swaps left and right, putting green top-left; flipping across y swaps top
  // and bottom.
  sprite->setFlipX(true);
  const auto flipped = drawFrame(sprite);
  EXPECT_TRUE(nearColor(flipped.at(17, 21), kGreen));
  EXPECT_TRUE(nearColor(flipped.at(23, 19), kBlue));
  sprite->setFlipX(false);
  sprite->setFlipY(true);
  const auto upsideDown = drawFrame(sprite);
  EXPECT_TRUE(nearColor(upsideDown.at(17, 21), kBlue));
  EXPECT_TRUE(nearColor(upsideDown.at(23, 19), kGreen));
}

TEST_F(AtlasRendering, TrimmedFrameKeepsItsPlaceInTheUntrimmedImage) {
  auto sprite = engine::Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_TRUE(sprite);
  // The content size comes from the untrimmed 16 x 16 pixels, 8 x 8 points, not from the 8 x 4
  // region.
  EXPECT_EQ(sprite->contentSize(), engine::Size(8, 8));
  // Content x 36..44, y 20..28; the region (4 x 2 points) sits 1 right and 1.5 up of its centre: x 39..43,
  // y 24.5..26.5.
  sprite->setPosition(40, 24);
  auto frame = drawFrame(sprite);
  // These samples sit a quarter point inside and outside the left, right and bottom edges of x
  // 39..43, y 24.5..26.5.
  EXPECT_TRUE(nearColor(frame.at(39.25f, 25.5f), kYellow));
  EXPECT_TRUE(nearColor(frame.at(42.75f, 26.25f), kYellow));
  EXPECT_TRUE(nearColor(frame.at(38.75f, 25.5f), kBlack));
  EXPECT_TRUE(nearColor(frame.at(41, 24.25f), kBlack));
  EXPECT_TRUE(nearColor(frame.at(43.25f, 25.5f), kBlack));

  // Flipped, the offset mirrors: x 37..41.
  sprite->setFlipX(true);
  // Flipping moves the one-point offset to the left of the centre, 40 - 1 = 39, so the four-point
  // region spans 37..41.
  frame = drawFrame(sprite);
  EXPECT_TRUE(nearColor(frame.at(37.25f, 25.5f), kYellow));
  EXPECT_TRUE(nearColor(frame.at(41.25f, 25.5f), kBlack));
}

TEST_F(AtlasRendering, MissingFrameNameIsLoggedOnceAndGivesNoSprite) {
  // This runs before the capture starts, so repeat counts left over from earlier tests are printed
  // where they are not captured.
  os::logRepeatCounts();
  testing_support::LogCapture log;
  // A missing atlas: its frames are asked for frame after frame.
  for (int frame = 0; frame < 60; ++frame) {
    // The three names cycle, so each is asked for 20 times in 60 calls, yet only the first ask for
    // each is logged.
    EXPECT_FALSE(engine::Sprite::createWithSpriteFrameName("absent" + std::to_string(frame % 3) + ".png"));
  }
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: no sprite frame named absent0.png",
                                                   "#Error: no sprite frame named absent1.png",
                                                   "#Error: no sprite frame named absent2.png"}));
  // After clearing, only what the second logRepeatCounts prints remains: 19 more for each name,
  // its 20 asks less the one logged.
  log.clear();
  os::logRepeatCounts();
  EXPECT_TRUE(log.contains("#Error: no sprite frame named absent0.png (repeated 19 more times)"));
}

// A scene of sprites from one texture, with every property a batched sprite keeps.
void addSprites(engine::Node& parent, const std::shared_ptr<engine::Texture2D>& texture) {
  for (int i = 0; i < 40; ++i) {
    auto sprite = engine::Sprite::createWithTexture(texture, engine::Rect(float(i % 4) * 2, 0, 2 + float(i % 3), 3));
    sprite->setPosition(4 + float(i % 10) * 6, 4 + float(i / 10) * 10);
    sprite->setRotation(float(i * 17 % 90));
    sprite->setScale(1 + float(i % 3) * 0.5f);
    sprite->setColor({255, static_cast<uint8_t>(255 - i * 5), static_cast<uint8_t>(i * 6)});
    sprite->setOpacity(static_cast<uint8_t>(255 - i * 3));
    sprite->setFlipX(i % 2 == 0);
    sprite->setFlipY(i % 5 == 0);
    // Sprite 7 is hidden. Sprites 0, 9, 18, 27 and 36 get a child, drawn behind the even ones and
    // in front of the odd ones, and the parents take z orders 0 to 3.
    sprite->setVisible(i != 7);
    if (i % 9 == 0) {
      auto child = engine::Sprite::createWithTexture(texture, engine::Rect(0, 4, 4, 4));
      child->setPosition(2, 2);
      sprite->addChild(child, i % 2 == 0 ? -1 : 1);
    }
    parent.addChild(sprite, i % 4);
  }
}

TEST_F(SpriteRendering, BatchDrawsWhatSpritesDrawOneByOne) {
  auto texture = engine::Texture2D::create(render_testing::imageOf(16, 16, [](int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 200, 255);
  }));
  auto plain = engine::Node::create();
  addSprites(*plain, texture);
  // The reference frame is drawn with batching off, one call per quad; the count checked next
  // comes from that frame.
  engine::gl::setQuadBatching(false);
  const auto expected = drawFrame(plain);
  engine::gl::setQuadBatching(true);
  EXPECT_EQ(drawCallsLastFrame(), 44u);  // 39 visible sprites and the children of 5 of them
  const auto& a = expected.image().pixels;
  // More than a hundred bytes equal to the texture's blue of 200 show that the sprites reached the
  // frame.
  EXPECT_GT(std::count(a.begin(), a.end(), 200), 100) << "the sprites drew nothing";

  auto batch = engine::SpriteBatchNode::createWithTexture(texture);
  addSprites(*batch, texture);
  // The same sprites, drawn with batching on both plain and under the batch node, must each take
  // one call and match the reference byte for byte.
  for (const auto& root : {plain, std::static_pointer_cast<engine::Node>(batch)}) {
    const auto batched = drawFrame(root);
    EXPECT_EQ(drawCallsLastFrame(), 1u);
    const auto& b = batched.image().pixels;
    ASSERT_EQ(a.size(), b.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u);
  }
}

// The sprite with the other texture is left out of the batch: its place stays black while the
// batch's own sprite shows red, and two frames give only one log line.
TEST_F(SpriteRendering, BatchLeavesOutSpritesOfAnotherTexture) {
  auto texture = engine::Texture2D::create(render_testing::solidImage(4, 4, kRed));
  auto other = engine::Texture2D::create(render_testing::solidImage(4, 4, kGreen));
  auto batch = engine::SpriteBatchNode::createWithTexture(texture);
  auto own = engine::Sprite::createWithTexture(texture);
  own->setPosition(10, 10);
  auto foreign = engine::Sprite::createWithTexture(other);
  foreign->setPosition(30, 10);
  batch->addChild(own);
  batch->addChild(foreign);
  testing_support::LogCapture log;
  drawFrame(batch);
  const auto frame = drawFrame(batch);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(nearColor(frame.at(10, 10), kRed));
  EXPECT_TRUE(nearColor(frame.at(30, 10), kBlack));
}

}  // namespace
