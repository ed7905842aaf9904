// Overdrive mode on the tablet (device ratio 2): the title's copies jolt by 20 u - 5 points on each axis (the
// spread doubles, the offset of 5 does not), so they lean up and to the right.
#include <algorithm>
#include <cmath>

#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

TEST_F(GameTest, TabletTitleCopiesJoltTwiceAsFarLeaningUpAndRight) {
  startQuietRun();
  const engine::Vec2 titlePosition{c(), 320};
  const auto frame = engine::SpriteFrameCache::instance().spriteFrameByName("overdrive");
  engine::Vec2 sum{0, 0};
  float farthest = 0;
  int copies = 0;
  for (int mode = 0; mode < 10; ++mode) {
    game->enterOverdriveMode();
    frames(21);  // all four jolts done, the copies not yet faded
    for (const auto& child : game->_hudNode->children()) {
      auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
      if (!sprite || !sprite->isFrameDisplayed(frame) || sprite->position() == titlePosition) continue;
      const engine::Vec2 offset = sprite->position() - titlePosition;
      // Four jolts of -5 to +15 points each.
      EXPECT_GE(offset.x, -20);
      EXPECT_LT(offset.x, 60);
      EXPECT_GE(offset.y, -20);
      EXPECT_LT(offset.y, 60);
      farthest = std::max({farthest, offset.x, offset.y});
      sum += offset;
      ++copies;
    }
    frames(20);
  }
  ASSERT_GE(copies, 45);
  // On average four jolts of +5: 20 points up and to the right. Jolts of 2 (10 u - 5) would average 0 and stay
  // within 40 points.
  EXPECT_NEAR(sum.x / copies, 20, 6);
  EXPECT_NEAR(sum.y / copies, 20, 6);
  EXPECT_GT(farthest, 40);
}
