#include "skeleton/region_attachment.h"

#include <gtest/gtest.h>

#include "skeleton/bounding_box_attachment.h"
#include "skeleton/skeleton.h"
#include "skeleton_fixtures.h"

using namespace skeleton;

TEST(RegionAttachment, UVsPerCornerForPlainAndRotatedRegions) {
  const float u = 0.1f, v = 0.2f, u2 = 0.6f, v2 = 0.9f;
  const struct Case {
    bool rotate;
    std::array<float, 8> uvs;  // bottom left, top left, top right, bottom right
  } cases[] = {
      {false, {u, v2, u, v, u2, v, u2, v2}},
      {true, {u2, v2, u, v2, u, v, u2, v}},
  };
  for (const Case& c : cases) {
    RegionAttachment attachment("a");
    attachment.setUVs(u, v, u2, v2, c.rotate);
    EXPECT_EQ(attachment.uvs(), c.uvs) << "rotate " << c.rotate;
  }
}

TEST(RegionAttachment, CornersFollowPlacementAndTrimmedRegion) {
  RegionAttachment attachment("a");
  attachment.setPlacement({.x = 0, .y = 0, .width = 200, .height = 100});
  EXPECT_EQ(attachment.offsets(), (std::array<float, 8>{-100, -50, -100, 50, 100, 50, 100, -50}));

  // A region whose stored part is 60x30 of an untrimmed 100x50 image, 10 from the left, 5 from the bottom:
  // the untrimmed image is stretched over the rectangle, so the stored part covers only its own share.
  AtlasRegion trimmed;
  trimmed.width = 60;
  trimmed.height = 30;
  trimmed.offsetX = 10;
  trimmed.offsetY = 5;
  trimmed.originalWidth = 100;
  trimmed.originalHeight = 50;
  attachment.setRegion(trimmed);
  EXPECT_EQ(attachment.offsets(), (std::array<float, 8>{-80, -40, -80, 20, 40, 20, 40, -40}));

  // The untrimmed case fills the rectangle, whatever the pixel size.
  AtlasRegion whole;
  whole.width = whole.originalWidth = 7;
  whole.height = whole.originalHeight = 9;
  attachment.setRegion(whole);
  attachment.setPlacement({.x = 3, .y = 4, .scaleX = 0.5f, .rotation = 90, .width = 200, .height = 100});
  const std::array<float, 8> expected = {53, -46, -47, -46, -47, 54, 53, 54};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(attachment.offsets()[i], expected[i], 1e-4) << i;
}

TEST(RegionAttachment, QuadTakesSkeletonTimesSlotColourPremultiplied) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  figure.setColor({1, 1, 1, 0.5f});
  Slot& arm = *figure.findSlot("arm");
  arm.setColor({1, 0.5f, 0, 0.5f});
  const auto& attachment = dynamic_cast<const RegionAttachment&>(*arm.attachment());

  Quad quad;
  attachment.updateQuad(arm, true, quad);
  EXPECT_EQ(quad.tl.a, 63);
  EXPECT_EQ(quad.tl.r, 63);
  EXPECT_EQ(quad.tl.g, 31);
  EXPECT_EQ(quad.tl.b, 0);
  attachment.updateQuad(arm, false, quad);
  EXPECT_EQ(quad.br.r, 255);
  EXPECT_EQ(quad.br.g, 127);
  EXPECT_EQ(quad.br.a, 63);

  // Strip order top left, bottom left, top right, bottom right, each with its corner's UVs.
  float corners[8];
  attachment.computeWorldVertices(0, 0, arm.bone(), corners);
  const QuadVertex* strip[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
  const RegionAttachment::Corner order[4] = {RegionAttachment::TopLeft, RegionAttachment::BottomLeft,
                                             RegionAttachment::TopRight, RegionAttachment::BottomRight};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(strip[i]->x, corners[order[i] * 2]);
    EXPECT_FLOAT_EQ(strip[i]->y, corners[order[i] * 2 + 1]);
    EXPECT_FLOAT_EQ(strip[i]->u, attachment.uvs()[order[i] * 2]);
    EXPECT_FLOAT_EQ(strip[i]->v, attachment.uvs()[order[i] * 2 + 1]);
  }
}

TEST(BoundingBoxAttachment, FollowsItsBone) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  BoundingBoxAttachment box("box");
  box.setVertices({0, 0, 10, 0, 10, 5});
  std::vector<float> world;
  box.computeWorldVertices(1, 1, *figure.findBone("body"), world);  // the body bone points up, at (0, 10)
  const std::vector<float> expected = {1, 11, 1, 21, -4, 21};
  ASSERT_EQ(world.size(), expected.size());
  for (size_t i = 0; i < world.size(); ++i) EXPECT_NEAR(world[i], expected[i], 1e-4) << i;
}
