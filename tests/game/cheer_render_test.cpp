// A closed deflect sequence drawn on this device: the hit counter over the ninja, the cheer in its tier's colour,
// the aura on the pole top and the streak banner, saved as a PNG in the build tree to be looked at.
#include <algorithm>
#include <cstdlib>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "game/deflect_sequence_tier.h"
#include "game/presentation_fixture.h"

namespace {

using CheerRenderTest = PresentationTest;

// The pixels of the frame inside a rectangle given in points from the bottom-left whose colour is near the colour.
int pixelsNear(const engine::Image& frame, engine::Rect area, engine::Color3B color, float h) {
  const float scale = frame.height / h;
  int count = 0;
  const int top = static_cast<int>((h - area.origin.y - area.size.height) * scale);
  const int bottom = static_cast<int>((h - area.origin.y) * scale);
  const int left = static_cast<int>(area.origin.x * scale);
  const int right = static_cast<int>((area.origin.x + area.size.width) * scale);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const engine::Color4B p = pixelAt(frame, x, y);
      if (std::abs(p.r - color.r) < 20 && std::abs(p.g - color.g) < 20 && std::abs(p.b - color.b) < 20) ++count;
    }
  return count;
}

TEST_F(CheerRenderTest, ClosedSequenceShowsItsCheerInTheTiersColour) {
  game->startNewGame();
  runFrames(2);
  const engine::Image before = saveFrame("cheer-before");
  const auto kind = data::AssetManager::instance().traps().front();
  for (int i = 0; i < 12; ++i) game->addToDeflectSequence(kind->createSprite());
  game->deflectSequenceFinished();
  game->getBonus("2 streak", 2);
  // The cheer has shrunk to its size and has not begun to fade.
  runFrames(8);
  const engine::Image frame = saveFrame("cheer");
  ASSERT_GT(frame.width, 0);

  const auto& cheer = *game->_cheerLabel;
  const engine::Size size = cheer.contentSize();
  const engine::Rect box{{cheer.position().x - size.width / 2, cheer.position().y - size.height / 2}, size};
  const engine::Color3B tierColor = game::deflectSequenceTier(12)->cheerColor;
  EXPECT_GT(pixelsNear(frame, box, tierColor, h), 100 * r * r) << "the cheer's letters in the tier's colour";
  EXPECT_LT(pixelsNear(before, box, tierColor, h), 10) << "not there before the cheer";
}

// The streak banner is a strip of 400 by 44 points: on a high-resolution screen its image has as many more pixels,
// and the name, plus sign and points drawn into it stay whole and centred.
TEST_F(CheerRenderTest, BonusBannerIsAStripOfPointsDrawnWholeAtTheScreensResolution) {
  game->startNewGame();
  runFrames(2);
  game->getBonus("12 streak", 12);
  auto& banner = *game->_bonusLabel;
  const float scale = engine::Director::instance().contentScaleFactor();
  EXPECT_EQ(banner.contentSize(), (engine::Size{400 * r, 44 * r}));
  ASSERT_TRUE(banner.texture());
  EXPECT_EQ(banner.texture()->pixelsWide(), static_cast<int>(400 * r * scale));
  EXPECT_EQ(banner.texture()->pixelsHigh(), static_cast<int>(44 * r * scale));

  const engine::Image image = pixelsOf(banner);
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pixelAt(image, x, y).a > 40) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "the banner shows something";
  EXPECT_NEAR(left, image.width - 1 - right, 3 * scale) << "centred";
  EXPECT_GT(top, 0) << "nothing cut off at the top";
  EXPECT_LT(bottom, image.height - 1) << "nothing cut off at the bottom";
}

}  // namespace
