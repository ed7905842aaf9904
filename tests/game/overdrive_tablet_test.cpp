// Overdrive mode on the tablet (device ratio 2): the title sits twice as high and its copies jolt twice as far,
// evenly to every side.
#include <cmath>

#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

TEST_F(GameTest, TabletTitleCopiesJoltEvenlyAroundTheTitle) {
  startQuietRun();
  const engine::Vec2 titlePosition{c(), 320};
  const auto frame = engine::SpriteFrameCache::instance().spriteFrameByName("overdrive");
  engine::Vec2 sum{0, 0};
  int copies = 0;
  for (int mode = 0; mode < 10; ++mode) {
    game->enterOverdriveMode();
    frames(21);  // all four jolts done, the copies not yet faded
    for (const auto& child : game->_hudNode->children()) {
      auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
      if (!sprite || !sprite->isFrameDisplayed(frame) || sprite->position() == titlePosition) continue;
      const engine::Vec2 offset = sprite->position() - titlePosition;
      // Four jolts of at most 10 points each way.
      EXPECT_LE(std::fabs(offset.x), 40);
      EXPECT_LE(std::fabs(offset.y), 40);
      sum += offset;
      ++copies;
    }
    frames(20);
  }
  ASSERT_GE(copies, 45);
  // Jolts drawn between -5 and +15 points would drift the copies 20 points up and to the right on average.
  EXPECT_LT(std::fabs(sum.x / copies), 6);
  EXPECT_LT(std::fabs(sum.y / copies), 6);
}
