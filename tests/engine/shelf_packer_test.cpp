// The shelf packer: places inside the area that never overlap, refusals when full or too large, and places given
// back found again, so that images coming and going with the same sizes never fill the area.
#include "engine/shelf_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void expectApartAndInside(const std::vector<engine::PixelRect>& placed, int width, int height) {
  for (size_t i = 0; i < placed.size(); ++i) {
    const auto& a = placed[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height) << i;
    for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(overlap(a, placed[j])) << i << " and " << j;
  }
}

TEST(ShelfPacker, PlacesApartInsideTheAreaUntilItIsFull) {
  engine::ShelfPacker packer(100, 60);
  std::vector<engine::PixelRect> placed;
  const int sizes[][2] = {{30, 20}, {50, 18}, {40, 20}, {20, 12}, {60, 20}, {25, 12}, {30, 8}, {55, 8}};
  for (const auto& size : sizes) {
    const auto rect = packer.allocate(size[0], size[1]);
    ASSERT_TRUE(rect) << size[0] << " x " << size[1];
    EXPECT_EQ(rect->width, size[0]);
    EXPECT_EQ(rect->height, size[1]);
    placed.push_back(*rect);
  }
  expectApartAndInside(placed, 100, 60);
  // Nothing of this height fits any more.
  EXPECT_FALSE(packer.allocate(90, 20));
}

TEST(ShelfPacker, RefusesEmptyAndOversizedPlaces) {
  engine::ShelfPacker packer(64, 64);
  for (const auto& size : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 5}, {65, 5}, {5, 65}})
    EXPECT_FALSE(packer.allocate(size.first, size.second)) << size.first << " x " << size.second;
  EXPECT_TRUE(packer.allocate(64, 64));
}

TEST(ShelfPacker, PlacesGivenBackAreFoundAgainAndNeighboursMerge) {
  engine::ShelfPacker packer(90, 20);
  const auto left = packer.allocate(30, 20), middle = packer.allocate(30, 20), right = packer.allocate(30, 20);
  ASSERT_TRUE(left && middle && right);
  EXPECT_FALSE(packer.allocate(30, 20));
  packer.release(*middle);
  packer.release(*right);
  // The two freed neighbours make one span wide enough for both.
  const auto wide = packer.allocate(60, 20);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->x, middle->x);
}

TEST(ShelfPacker, ImagesComingAndGoingNeverFillTheArea) {
  engine::ShelfPacker packer(256, 256);
  // A screen's worth of labels made and dropped again, a thousand times, in shifting orders.
  const int sizes[][2] = {{120, 40}, {60, 40}, {200, 30}, {44, 28}, {90, 52}, {16, 16}, {130, 40}, {70, 30}};
  for (int round = 0; round < 1000; ++round) {
    std::vector<engine::PixelRect> placed;
    for (int i = 0; i < 8; ++i) {
      const auto& size = sizes[(i + round) % 8];
      const auto rect = packer.allocate(size[0], size[1]);
      ASSERT_TRUE(rect) << "round " << round;
      placed.push_back(*rect);
    }
    expectApartAndInside(placed, 256, 256);
    for (size_t i = 0; i < placed.size(); ++i) packer.release(placed[(i * 3 + round) % placed.size()]);
  }
  // All given back: the whole area is free again.
  EXPECT_TRUE(packer.allocate(256, 256));
}

}  // namespace
