// The render nodes together in one scene on the retina tall phone (640 x 1136 pixels), drawn by the director
// through the GL renderer and saved with the shell's screenshot: a gradient sky, stars from an atlas in one
// batch, a trimmed moon, rotated atlas frames, parallax layers, rectangles and outlined labels. The PNG is
// left in the build tree to be looked at; the scene drawn quad by quad gives the same pixels.
#include <gtest/gtest.h>

#include <functional>

#include "engine/batching_comparison.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "nodes/bordered_rectangle_sprite.h"
#include "nodes/double_stroked_label.h"
#include "nodes/parallax_node.h"
#include "nodes/rectangle_sprite.h"
#include "nodes/stroked_label.h"
#include "os/device.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/random.h"
#include "shell/shell.h"

namespace {

using engine::Color4B;

// Fully transparent, returned by the paint functions outside their shapes so those pixels match
// the zeroed atlas buffer.
constexpr Color4B kClear{0, 0, 0, 0};

// Pairs one atlas frame entry with the function that colours it; writeAtlas calls paint once for
// every (u, v) in the frame's rectangle and places the result, rotating it if the frame is
// rotated.
struct FrameArt {
  render_testing::AtlasFrame frame;
  std::function<Color4B(int u, int v)> paint;  // unrotated pixel (u right, v down) of the trimmed region
};

// Tests the pixel centre against a circle of diameter size centred in a size by size square; for
// size 48 the radius is 24, and pixel (0, 0) has its centre at (-23.5, -23.5), giving 1104.5 >
// 576, so it stays clear.
Color4B disc(int u, int v, int size, Color4B color) {
  const float r = size / 2.f, dx = u + 0.5f - r, dy = v + 0.5f - r;
  return dx * dx + dy * dy < r * r ? color : kClear;
}

std::vector<FrameArt> art() {
  return {
      {{"moon.png", {0, 0, 48, 48}, false, {4, 4}, {64, 64}},
       [](int u, int v) {
         const Color4B moon = disc(u, v, 48, {250, 240, 200, 255});
         // Darkens the part of the moon that also falls inside a 40-wide disc shifted right and up
         // by these offsets; that disc's colour serves only as a non-zero alpha test.
         const bool shaded = moon.a != 0 && disc(u - 12, v + 6, 40, {1, 1, 1, 1}).a != 0;
         return shaded ? Color4B{215, 205, 170, 255} : moon;
       }},
      {{"star.png", {52, 0, 16, 16}, false, {0, 0}, {16, 16}},  // apart from the moon: filtering reaches over
       [](int u, int v) {
         // A diamond: pixels whose Manhattan distance from (8, 8) is below 7.
         return std::abs(u - 8) + std::abs(v - 8) < 7 ? Color4B{255, 255, 230, 255} : kClear;
       }},
      {{"mountain.png", {0, 64, 128, 64}, true, {0, 0}, {128, 64}},
       [](int u, int v) {
         // A triangle with its apex at the top centre: row v covers the columns within v of column
         // 64, so row 0 is empty and the base is almost the full 128 wide; the top 18 rows are
         // snow.
         const bool inside = std::abs(u - 64) < v;
         const bool snow = inside && v < 18;
         return inside ? (snow ? Color4B{240, 240, 250, 255} : Color4B{92, 80, 128, 255}) : kClear;
       }},
      {{"bush.png", {64, 64, 64, 32}, false, {0, 0}, {64, 32}},
       [](int u, int v) {
         const float dx = (u - 32) / 32.f, dy = (v - 32) / 30.f;
         // The upper half of an ellipse centred on the bottom middle (radii 32 and 30); since v
         // only reaches 31, the green rises with v from 110 to 172.
         return dx * dx + dy * dy < 1 ? Color4B{40, static_cast<uint8_t>(110 + v * 2), 50, 255} : kClear;
       }},
      {{"bamboo.png", {64, 128, 24, 160}, true, {0, 0}, {24, 160}},
       [](int u, int v) {
         // A dark band 3 rows high every 40 rows, so the 160 rows hold four bands starting at v 0,
         // 40, 80 and 120; elsewhere the colour brightens across the width.
         if (v % 40 < 3) return Color4B{70, 110, 40, 255};
         return Color4B{static_cast<uint8_t>(90 + u * 3), static_cast<uint8_t>(150 + u * 2), 60, 255};
       }},
  };
}

// Paints every frame into its region (turned clockwise when rotated) and writes the atlas files.
std::filesystem::path writeAtlas() {
  const auto folder = os::Paths::dataDir() / "showcase";
  engine::Image atlas;
  atlas.width = atlas.height = 256;
  atlas.pixels.assign(256 * 256 * 4, 0);
  std::vector<render_testing::AtlasFrame> frames;
  for (const FrameArt& a : art()) {
    const engine::Rect r = a.frame.frame;
    const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    for (int v = 0; v < h; ++v) {
      for (int u = 0; u < w; ++u) {
        // For a rotated frame, the pixel (u, v) lands at (h - 1 - v, u), turning the art
        // clockwise, so the stored region is h wide and w high; the mountain's 128 x 64 frame
        // therefore fills x 0..63 and y 64..191.
        const int x = static_cast<int>(r.origin.x) + (a.frame.rotated ? h - 1 - v : u);
        const int y = static_cast<int>(r.origin.y) + (a.frame.rotated ? u : v);
        const Color4B c = a.paint(u, v);
        // Row-major RGBA in a 256-pixel-wide buffer with no bounds check, so every frame's stored
        // region must lie inside the 256 x 256 atlas and must not overlap another.
        uint8_t* p = &atlas.pixels[(static_cast<size_t>(y) * 256 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
    frames.push_back(a.frame);
  }
  render_testing::writeBytes(folder / "scenery-hd.pvr.ccz", render_testing::pvrCczBytes(atlas, false));
  render_testing::writeBytes(folder / "scenery-hd.plist",
                             render_testing::frameListXml(frames, "scenery-hd.pvr.ccz", {256, 256}));
  // The frame list's path, which the test passes to the sprite-frame cache.
  return folder / "scenery-hd.plist";
}

// Looks the frame up by name, so the atlas must already be in the sprite-frame cache.
std::shared_ptr<engine::Sprite> frameSprite(const char* name, float x, float y) {
  auto sprite = engine::Sprite::createWithSpriteFrameName(name);
  sprite->setPosition(x, y);
  return sprite;
}

std::shared_ptr<engine::Scene> buildScene() {
  auto scene = engine::Scene::create();
  // Added first, so the sky sits beneath every later child.
  scene->addChild(engine::LayerGradient::create({20, 24, 70, 255}, {250, 140, 90, 255}));

  // The batch takes the star frame's texture and room for the 60 stars; every star comes from the
  // same atlas texture.
  auto stars = engine::SpriteBatchNode::createWithTexture(
      engine::SpriteFrameCache::instance().spriteFrameByName("star.png")->texture(), 60);
  // A fixed seed makes the star field come out the same on every run, which the pixel comparison
  // and the screenshot checks depend on.
  os::Random::instance().seed(7);
  for (int i = 0; i < 60; ++i) {
    // Positions span the 320-point width and y from 300 to 568, the upper part of the screen, with
    // scales from 0.4 to 1.0 and opacity at least 120.
    auto star = frameSprite("star.png", static_cast<float>(os::Random::instance().uniform() * 320),
                            static_cast<float>(300 + os::Random::instance().uniform() * 268));
    star->setScale(0.4f + static_cast<float>(os::Random::instance().uniform()) * 0.6f);
    star->setOpacity(static_cast<uint8_t>(120 + os::Random::instance().below(135)));
    stars->addChild(star);
  }
  scene->addChild(stars);
  scene->addChild(frameSprite("moon.png", 250, 480));

  auto parallax = std::make_shared<nodes::ParallaxNode>();
  const struct {
    float speed;
    const char* frame;
    std::vector<engine::Vec2> at;
  } layers[] = {{0.2f, "mountain.png", {{40, 230}, {150, 215}, {270, 235}}},
                {0.5f, "bush.png", {{30, 140}, {110, 130}, {200, 145}, {290, 135}}},
                {1.0f, "bamboo.png", {{160, 160}}}};
  for (const auto& l : layers) {
    auto layer = std::make_shared<nodes::ParallaxLayer>();
    layer->setSpeedMultiplier(l.speed);
    for (engine::Vec2 p : l.at) layer->addChild(frameSprite(l.frame, p.x, p.y));
    parallax->addChild(layer);
  }
  parallax->setParallaxY(40);
  scene->addChild(parallax);

  // The water: a translucent blue band 320 x 90 at the origin, which the later check at (300, 20)
  // expects to be more blue than red.
  scene->addChild(
      std::make_shared<nodes::RectangleSprite>(engine::Size{320, 90}, engine::Color4F{0.1f, 0.3f, 0.7f, 0.8f}));
  auto panel = std::make_shared<nodes::RectangleSprite>(engine::Size{220, 70}, engine::Color4F{1, 1, 1, 1});
  panel->setSolid(false);
  panel->setLineSize(3);
  panel->setPosition(50, 300);
  scene->addChild(panel);
  auto bar = std::make_shared<nodes::BorderedRectangleSprite>(engine::Size{10, 12}, engine::Color4F{1, 0.6f, 0, 1},
                                                              engine::Color4F{1, 1, 1, 1});
  // Resized from 10 to 120 wide, so at (20, 540) the fill spans x 20..140 and y 540..552, which
  // contains the sample at (80, 546); its colour (1, 0.6, 0) becomes (255, 153, 0), since 0.6 x
  // 255 = 153.
  bar->setRectSize({120, 12});
  bar->setPosition(20, 540);
  scene->addChild(bar);

  auto score = nodes::StrokedLabel::labelWithString("Score 128", "Gomo", 30, 3, {0, 0, 0});
  score->setPosition(160, 335);
  scene->addChild(score);
  auto combo = nodes::StrokedLabel::labelWithString("x3", "Gomo", 20, 2, {0, 0, 0});
  combo->setColor({252, 72, 76});
  combo->setPosition(290, 360);
  scene->addChild(combo);
  auto cheer = nodes::DoubleStrokedLabel::labelWithString("GREAT!", "Gomo", 40, 1, {255, 255, 255}, 4, {0, 0, 0});
  cheer->setTextColor({242, 92, 82});
  cheer->setString("GREAT!", 1, {255, 255, 255}, 4.5f, {0, 0, 0});
  cheer->setPosition(150, 420);
  scene->addChild(cheer);
  return scene;
}

TEST(ShowcaseScene, RendersHeadlessToAPng) {
  shell::Shell& shell = shell::Shell::instance();
  ASSERT_TRUE(shell.openHeadless(*os::deviceProfileNamed("phone-tall")));
  // Loading the atlas must come before buildScene, since the frame sprites and the star batch look
  // up their frames by name.
  ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(writeAtlas().string()));

  engine::GLRenderer renderer;
  engine::Director& director = engine::Director::instance();
  // The renderer is a local variable while the director is shared, so it is detached again at the
  // end of the test.
  director.setRenderer(&renderer);
  director.runWithScene(buildScene());
  for (int frame = 0; frame < 2; ++frame) {
    // Rebinds the device framebuffer before every frame so the director draws into the buffer the
    // screenshot reads.
    glBindFramebuffer(GL_FRAMEBUFFER, shell.deviceFramebuffer());
    director.mainLoop(1.0 / 60);
  }
  // Sky; the stars' batch, moon, mountains, bushes and bamboo from one atlas in one call; water, panel, bar (fill
  // and border), and the 3 labels from the image atlas's page in one call.
  EXPECT_EQ(renderer.drawCallsLastFrame(), 7u);
  // Draws the running scene both batched and quad by quad and compares the pixels.
  const auto both =
      render_testing::expectSamePixelsBothWays(*director.runningScene(), director.clearColor(), "showcase");
  // 60 + 1 + 3 + 4 + 1 + 8 = 77 separate draws when nothing is batched.
  EXPECT_EQ(both.alone.drawCalls, 77u);  // 60 stars, moon, 3 mountains, 4 bushes, bamboo and the 8 others

  ASSERT_TRUE(shell.saveScreenshot(ZORPA_SHOWCASE_PNG));
  const auto bytes = os::readFile(ZORPA_SHOWCASE_PNG);
  ASSERT_TRUE(bytes);
  const auto image = engine::decodePNG(*bytes, "showcase");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 1136);
  auto at = [&](float x, float y) {  // points from the bottom-left
    // Points are doubled into pixels and y is flipped, because the PNG rows run from the top:
    // at(80, 546) reads row 1135 - 1092 = 43, column 160.
    const uint8_t* p = &image->pixels[((1135 - static_cast<size_t>(y * 2)) * 640 + static_cast<size_t>(x * 2)) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(80, 546), Color4B(255, 153, 0, 255));  // the bar's fill
  const Color4B water = at(300, 20);
  EXPECT_GT(water.b, water.r);
  const Color4B sky = at(5, 566);
  // At y 566, near the top of the 568-point screen, the sky should be the dark gradient colour.
  EXPECT_LT(sky.r, 40);
  director.end();
  // Clears the director's pointer to the local renderer before it is destroyed.
  director.setRenderer(nullptr);
}

}  // namespace
