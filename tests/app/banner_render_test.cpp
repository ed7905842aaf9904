// The root view drawn headless on the tablet: without an ad the banner slot leaves the game's frame untouched;
// once an ad has arrived it lies over the top edge. Both frames are saved as PNGs in the build tree.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "app/banner_view_controller.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "os/device.h"
#include "shell/shell.h"

namespace {

// Draws one frame of a sky-blue scene through the root view and reads it back.
engine::Image drawFrame(const os::DeviceProfile& device, const char* png) {
  engine::Director& director = engine::Director::instance();
  glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
  director.mainLoop(0);
  int width = 0, height = 0;
  engine::Image frame;
  const std::vector<uint8_t> read = shell::Shell::instance().readDevicePixels(width, height);
  frame.pixels.assign(read.begin(), read.end());
  frame.width = width;
  frame.height = height;
  EXPECT_EQ(width, device.widthPixels());
  EXPECT_TRUE(engine::writePNG(frame, std::filesystem::path(ZORPA_BANNER_PNG_DIR) / png));
  return frame;
}

TEST(BannerRender, TheSlotDrawsNothingUntilAnAdHasArrivedThenTheAdLiesOverTheGame) {
  const os::DeviceProfile tablet = *os::deviceProfileNamed("tablet");
  os::setCurrentDevice(tablet);
  ASSERT_TRUE(shell::Shell::instance().openHeadless(tablet));
  engine::Director& director = engine::Director::instance();
  const engine::Size window = director.winSize();
  app::BannerViewController root(window.width);
  root.viewDidLoad();
  director.setRenderer(&root.renderer());

  auto scene = engine::Scene::create();
  scene->addChild(engine::LayerColor::create({120, 180, 230, 255}, window.width, window.height));
  director.runWithScene(scene);

  // Points from the top-left; the slot is 728 x 90 at x = 20.
  const auto blueAt = [&](const engine::Image& frame, float x, float y) {
    const size_t row = static_cast<size_t>(y * tablet.scale), column = static_cast<size_t>(x * tablet.scale);
    return frame.pixels[(row * static_cast<size_t>(frame.width) + column) * 4 + 2];
  };
  const engine::Image empty = drawFrame(tablet, "tablet-banner-empty.png");
  for (const engine::Vec2 point : {engine::Vec2{384, 45}, {21, 89}, {384, 1}, {747, 45}, {384, 200}})
    EXPECT_NEAR(blueAt(empty, point.x, point.y), 230, 2) << "without an ad at " << point.x << ", " << point.y;
  EXPECT_FLOAT_EQ(root.adView()->width, 728) << "the empty slot keeps its size";

  root.adViewDidReceiveAd(*root.adView());
  const engine::Image withAd = drawFrame(tablet, "tablet-banner-ad.png");
  EXPECT_NEAR(blueAt(withAd, 384, 200), 230, 2);
  EXPECT_NEAR(blueAt(withAd, 384, 45), 230 * 0.75, 3);
  EXPECT_NEAR(blueAt(withAd, 21, 89), 230 * 0.75, 3);
  EXPECT_NEAR(blueAt(withAd, 10, 45), 230, 2) << "left of the ad";
  EXPECT_NEAR(blueAt(withAd, 758, 45), 230, 2) << "right of the ad";
  EXPECT_NEAR(blueAt(withAd, 384, 91), 230, 2) << "below the ad";

  director.end();
  director.mainLoop(0);
  director.setRenderer(nullptr);
}

}  // namespace
