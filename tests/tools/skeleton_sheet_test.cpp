// Skeleton contact sheets: every skeleton file of the bundle loaded by the game's own skeleton runtime from the
// baked atlases, each animation drawn at its first and middle moment on the retina tall phone, one PNG per file
// in the build tree (contact_sheets/skeleton_<file>.png) to be looked at. Each animation must draw something.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "baked_atlases.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "nodes/skeleton_animation_node.h"
#include "os/device.h"
#include "os/files.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

constexpr float kWidth = 320, kHeight = 568;
constexpr engine::Color4B kBackground{70, 84, 104, 255};

struct Sheet {
  const char* file;
  float gameScale;         // the scale the game loads the file at
  float nodeScale;         // extra node scale so a cell holds it
  float originX, originY;  // where the skeleton's origin sits in its cell, as fractions
  float scaleY = 1;        // the aura is squashed by the game
};

const std::vector<Sheet> kSheets = {
    {"Ninja.json", 0.25f, 0.7f, 0.5f, 0.08f},    {"Hit01.json", 0.25f, 1, 0.5f, 0.5f},
    {"Aura.json", 0.13f, 1, 0.5f, 0.5f, 0.4f},   {"waves.json", 0.2f, 2, 0.5f, 0.3f},
    {"Trees.json", 0.25f, 0.36f, 0.5f, 0.05f},   {"Blink.json", 0.25f, 1, 0.5f, 0.5f},
    {"HowToPlay.json", 0.25f, 0.5f, 0.5f, 0.5f}, {"MedalBronze.json", 0.25f, 2, 0.5f, 0.5f},
    {"MedalSilver.json", 0.25f, 2, 0.5f, 0.5f},  {"MedalGold.json", 0.25f, 2, 0.5f, 0.5f},
    {"MedalJade.json", 0.25f, 2, 0.5f, 0.5f},    {"MedalDragon.json", 0.25f, 2, 0.5f, 0.5f},
};

class SkeletonSheets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell::Shell::instance().openHeadless(*os::deviceProfileNamed("phone-tall")));
    for (const std::string& atlas : art_lint::kAtlasNames) {
      ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("Atlases/" + atlas + ".plist"));
    }
    director_.setRenderer(&renderer_);
  }
  void TearDown() override {
    director_.end();
    director_.setRenderer(nullptr);
  }

  // Draws the scene for one frame and reads it back as pixels (top row first).
  std::optional<engine::Image> render(const std::shared_ptr<engine::Scene>& scene, const fs::path& png) {
    director_.runWithScene(scene);
    for (int frame = 0; frame < 2; ++frame) {
      glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
      director_.mainLoop(0);
    }
    if (!shell::Shell::instance().saveScreenshot(png)) return std::nullopt;
    const auto bytes = os::readFile(png);
    return bytes ? engine::decodePNG(*bytes, png.string()) : std::nullopt;
  }

  engine::GLRenderer renderer_;
  engine::Director& director_ = engine::Director::instance();
};

// Pixels in a cell (points, bottom-left origin) that differ from the background.
int drawnPixels(const engine::Image& image, float x0, float y0, float w, float h) {
  const float k = image.width / kWidth;
  int drawn = 0;
  for (int y = static_cast<int>(y0 * k); y < static_cast<int>((y0 + h) * k); ++y) {
    for (int x = static_cast<int>(x0 * k); x < static_cast<int>((x0 + w) * k); ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      drawn += std::abs(p[0] - kBackground.r) + std::abs(p[1] - kBackground.g) + std::abs(p[2] - kBackground.b) > 24;
    }
  }
  return drawn;
}

TEST_F(SkeletonSheets, EveryAnimationDrawsAtItsFirstOrMiddleMoment) {
  fs::create_directories(ZORPA_SKELETON_SHEET_DIR);
  for (const Sheet& sheet : kSheets) {
    const std::string file = std::string("Animations/") + sheet.file;
    auto probe = nodes::SkeletonAnimationNode::skeletonWithFile(file, sheet.gameScale);
    ASSERT_TRUE(probe) << file << " does not load with the runtime";
    std::vector<std::pair<std::string, float>> animations;
    for (const auto& animation : probe->skeletonData()->animations) {
      animations.emplace_back(animation->name(), animation->duration());
    }
    ASSERT_FALSE(animations.empty()) << file;
    const float cellW = kWidth / 2, cellH = kHeight / std::max<float>(animations.size(), 3);

    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kBackground));
    for (std::size_t row = 0; row < animations.size(); ++row) {
      for (int column = 0; column < 2; ++column) {
        auto node = nodes::SkeletonAnimationNode::skeletonWithFile(file, sheet.gameScale);
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->setAnimation(0, animations[row].first, true)) << file << "/" << animations[row].first;
        node->update(0);
        if (column == 1) node->update(animations[row].second / 2);
        node->setScale(sheet.nodeScale);
        node->setScaleY(sheet.nodeScale * sheet.scaleY);
        node->setPosition(cellW * (column + sheet.originX), kHeight - cellH * (row + 1) + cellH * sheet.originY);
        scene->addChild(node);
      }
    }
    const fs::path png =
        fs::path(ZORPA_SKELETON_SHEET_DIR) / ("skeleton_" + fs::path(sheet.file).stem().string() + ".png");
    const auto image = render(scene, png);
    ASSERT_TRUE(image) << png;
    for (std::size_t row = 0; row < animations.size(); ++row) {
      const float y = kHeight - cellH * (row + 1);
      EXPECT_GT(drawnPixels(*image, 0, y, cellW, cellH) + drawnPixels(*image, cellW, y, cellW, cellH), 50)
          << file << "/" << animations[row].first << " draws nothing at its first and middle moments";
    }
  }
}

}  // namespace
