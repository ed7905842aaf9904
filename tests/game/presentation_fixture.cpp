/*
 * Implements the PresentationTest fixture. The suite setup opens the headless device named by the
 * environment and loads the bundle once per process; each test's SetUp then builds a fresh layer
 * in a new scene with a fixed seed and a new profile and runs one frame, and TearDown stops the
 * director and settles pending saves. runFrames and saveFrame draw into the device framebuffer and
 * read a frame back as a PNG, while pixelsOf draws a single node alone into a render texture.
 */
#include "game/presentation_fixture.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/audio_manager.h"
#include "engine/director.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "game/game_assets.h"
#include "nodes/outlined_image_cache.h"
#include "os/device.h"
#include "os/files.h"
#include "os/random.h"
#include "profile/game_manager.h"
#include "profile/score_item.h"
#include "shell/shell.h"
#include "support/main_queue_wait.h"

namespace {

// The device this run plays on: the suite runs each program once per device it names.
const std::string& testDevice() {
  // Read once per process; an unset variable gives an empty name rather than a null pointer.
  static const std::string name = [] {
    const char* named = std::getenv("ZORPA_TEST_DEVICE");
    return std::string(named ? named : "");
  }();
  return name;
}

}  // namespace

void PresentationTest::SetUpTestSuite() {
  // Set only after every step has passed, so a failed ASSERT returns early and leaves it false;
  // once true, later suites in the same process skip opening the device and loading the bundle
  // again.
  static bool loaded = false;
  if (loaded) return;
  const auto device = os::deviceProfileNamed(testDevice());
  ASSERT_TRUE(device) << "ZORPA_TEST_DEVICE names no device: \"" << testDevice() << "\"";
  ASSERT_TRUE(shell::Shell::instance().openHeadless(*device));
  loadGameAssets();
  audio::AudioManager::instance().initOpenAL();
  loaded = true;
}

void PresentationTest::SetUp() {
  // Each test is a session of its own: no outlined label's image is kept from another test's screens.
  nodes::OutlinedImageCache::instance().clear();
  // A fixed seed gives each test the same random sequence whatever tests ran before it.
  os::Random::instance().seed(12345);
  profile::GameManager::instance().setupNewGame();
  game = std::make_shared<PresentedGame>();
  game->init();
  // Cached from the layer after init so tests can scale points and positions by the device ratio
  // and window size.
  r = game->ratio();
  w = game->windowSize().width;
  h = game->windowSize().height;
  auto scene = engine::Scene::create();
  scene->addChild(game);
  engine::Director& director = engine::Director::instance();
  director.setRenderer(&renderer_);
  director.runWithScene(scene);
  runFrames(1);
}

void PresentationTest::TearDown() {
  engine::Director& director = engine::Director::instance();
  // Ending the director and then running one zero-length loop lets it take down the scene before
  // the renderer is detached.
  director.end();
  director.mainLoop(0);
  director.setRenderer(nullptr);
  // A save this test started lands here, not in the next test's fresh profile.
  testing_support::settle();
}

void PresentationTest::endRunOverFiveHighScores() {
  auto player = profile::GameManager::instance().localPlayer();
  player->highScores.clear();
  for (int s : {420, 260, 180, 90, 40}) player->highScores.push_back(profile::ScoreItem::scoreWithInt(s));
  player->longestCombo = 12;
  game->_score = 300;
  game->_longestCombo = 14;
}

void PresentationTest::showScoreScreen() {
  endRunOverFiveHighScores();
  game->enterMainMenu();
  runFrames(90);
}

void PresentationTest::runFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    // Rebound before every frame, so the frame lands in the device framebuffer that saveScreenshot
    // reads even if an earlier step, such as pixelsOf's render texture, left another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
    engine::Director::instance().mainLoop(dt);
  }
}

engine::Image PresentationTest::saveFrame(const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::path(ZORPA_PRESENTATION_PNG_DIR) / (testDevice() + "-" + name + ".png");
  EXPECT_TRUE(shell::Shell::instance().saveScreenshot(file));
  const auto bytes = os::readFile(file);
  // An unreadable file or a failed decode both give an empty image of width 0, which callers check
  // before reading pixels.
  if (!bytes) return {};
  return engine::decodePNG(*bytes, name).value_or(engine::Image{});
}

engine::Image pixelsOf(engine::Node& node) {
  const engine::Size size = node.contentSize();
  auto canvas =
      engine::RenderTexture::create(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
  if (!canvas) return {};
  // The node's transform and visibility are saved here, neutralised for the draw, and restored
  // afterwards, so the node keeps its place on stage.
  const engine::Vec2 position = node.position(), anchor = node.anchorPoint();
  const float scaleX = node.scaleX(), scaleY = node.scaleY(), rotation = node.rotation();
  const float skewX = node.skewX(), skewY = node.skewY();
  const bool visible = node.isVisible();
  node.setVisible(true);
  node.setPosition(0, 0);
  node.setAnchorPoint({0, 0});
  node.setScale(1);
  node.setRotation(0);
  node.setSkewX(0);
  node.setSkewY(0);
  canvas->beginWithClear({0, 0, 0, 0});
  node.visit(canvas->renderer());
  canvas->end();
  node.setPosition(position);
  node.setAnchorPoint(anchor);
  // setScale(1) set both axes; they are restored one by one because the node may have had
  // different scales.
  node.setScaleX(scaleX);
  node.setScaleY(scaleY);
  node.setRotation(rotation);
  node.setSkewX(skewX);
  node.setSkewY(skewY);
  node.setVisible(visible);
  return canvas->newImage().value_or(engine::Image{});
}

engine::Color4B pixelAt(const engine::Image& image, int x, int yFromTop) {
  // Four bytes per pixel, rows from the top: pixel (2, 1) of a 10-wide image starts at byte (1 *
  // 10 + 2) * 4 = 48. x and yFromTop must lie inside the image.
  const uint8_t* p = &image.pixels[(static_cast<size_t>(yFromTop) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}
