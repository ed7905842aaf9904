// The root view drawn headless on the tablet: the game's frame with the empty banner slot over its top edge,
// saved as a PNG in the build tree to be looked at.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "app/banner_view_controller.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "platform/device.h"
#include "platform/shell.h"

namespace {

TEST(BannerRender, TheEmptySlotDarkensOnlyTheBannerFrameOverTheGame) {
  const platform::DeviceProfile tablet = *platform::deviceProfileNamed("tablet");
  platform::setCurrentDevice(tablet);
  ASSERT_TRUE(platform::Shell::instance().openHeadless(tablet));
  engine::Director& director = engine::Director::instance();
  const engine::Size window = director.winSize();
  BannerViewController root(window.width);
  root.viewDidLoad();
  director.setRenderer(&root.renderer());

  auto scene = engine::Scene::create();
  scene->addChild(engine::LayerColor::create({120, 180, 230, 255}, window.width, window.height));
  director.runWithScene(scene);
  glBindFramebuffer(GL_FRAMEBUFFER, platform::Shell::instance().deviceFramebuffer());
  director.mainLoop(0);

  int width = 0, height = 0;
  engine::Image frame;
  frame.pixels = platform::Shell::instance().readDevicePixels(width, height);
  frame.width = width;
  frame.height = height;
  ASSERT_EQ(width, tablet.widthPixels());
  EXPECT_TRUE(engine::writePNG(frame, std::filesystem::path(ZORPA_BANNER_PNG_DIR) / "tablet-banner.png"));

  // Points from the top-left; the slot is 728 x 90 at x = 20.
  const auto blue = [&](float x, float y) {
    const size_t row = static_cast<size_t>(y * tablet.scale), column = static_cast<size_t>(x * tablet.scale);
    return frame.pixels[(row * static_cast<size_t>(width) + column) * 4 + 2];
  };
  EXPECT_NEAR(blue(384, 200), 230, 2);
  EXPECT_NEAR(blue(384, 45), 230 * 0.75, 3);
  EXPECT_NEAR(blue(21, 89), 230 * 0.75, 3);
  EXPECT_NEAR(blue(10, 45), 230, 2) << "left of the slot";
  EXPECT_NEAR(blue(758, 45), 230, 2) << "right of the slot";
  EXPECT_NEAR(blue(384, 91), 230, 2) << "below the slot";

  director.end();
  director.mainLoop(0);
  director.setRenderer(nullptr);
}

}  // namespace
