// The atlas container formats: what the packer writes reads back unchanged, and damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "atlas_format/frame_list.h"
#include "atlas_format/image.h"
#include "atlas_format/pvr_ccz.h"

namespace {

atlas::Image checkerImage(int w, int h) {
  atlas::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 40), p[1] = static_cast<std::uint8_t>(y * 30), p[2] = 200;
      p[3] = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0);
    }
  }
  return image;
}

TEST(PvrCcz, RoundTripKeepsPixelsSizeAndPremultipliedFlag) {
  const atlas::Image image = checkerImage(5, 3);
  for (bool premultiplied : {true, false}) {
    std::string error;
    auto decoded = atlas::decodePvrCcz(atlas::encodePvrCcz(image, premultiplied), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->image.width, 5);
    EXPECT_EQ(decoded->image.height, 3);
    EXPECT_EQ(decoded->image.pixels, image.pixels);
    EXPECT_EQ(decoded->premultiplied, premultiplied);
  }
}

TEST(PvrCcz, HeaderIsBigEndianCczAroundLittleEndianPvr) {
  const auto bytes = atlas::encodePvrCcz(checkerImage(2, 1), true);
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "CCZ!");
  EXPECT_EQ(bytes[5], 0);  // zlib
  EXPECT_EQ(bytes[7], 2);  // version
  const std::uint32_t payload = (bytes[12] << 24) | (bytes[13] << 16) | (bytes[14] << 8) | bytes[15];
  EXPECT_EQ(payload, 52u + 2 * 1 * 4);
}

TEST(PvrCcz, RefusesDamagedContainers) {
  const auto good = atlas::encodePvrCcz(checkerImage(4, 4), true);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  const std::vector<Case> cases = {
      {"bad magic", [](auto& b) { b[0] = 'X'; }},
      {"unknown compression", [](auto& b) { b[5] = 1; }},
      {"payload length too long", [](auto& b) { b[15] += 4; }},
      {"payload length too short", [](auto& b) { b[15] -= 4; }},
      {"truncated stream", [](auto& b) { b.resize(b.size() - 6); }},
      {"shorter than a header", [](auto& b) { b.resize(10); }},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    std::string error;
    EXPECT_FALSE(atlas::decodePvrCcz(bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(FrameList, RoundTripKeepsEveryField) {
  atlas::FrameList list;
  list.textureFileName = "layers-hd.pvr.ccz";
  list.textureWidth = 512;
  list.textureHeight = 256;
  list.frames.push_back({"bamboo", {2, 4, 40, 248}, 0, 0, false, {0, 0, 40, 248}, 40, 248, atlas::ColumnRange{9, 30}});
  list.frames.push_back({"smoke & ash", {50, 4, 20, 18}, -1.5, 2, false, {3, 5, 20, 18}, 29, 32, std::nullopt});
  std::string error;
  auto read = atlas::readFrameList(atlas::writeFrameList(list), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->textureFileName, list.textureFileName);
  EXPECT_EQ(read->textureWidth, 512);
  EXPECT_EQ(read->textureHeight, 256);
  ASSERT_EQ(read->frames.size(), 2u);
  for (const atlas::FrameEntry& want : list.frames) {
    auto got = std::find_if(read->frames.begin(), read->frames.end(), [&](auto& f) { return f.name == want.name; });
    ASSERT_NE(got, read->frames.end()) << want.name;
    EXPECT_EQ(got->frame, want.frame);
    EXPECT_EQ(got->sourceColorRect, want.sourceColorRect);
    EXPECT_DOUBLE_EQ(got->offsetX, want.offsetX);
    EXPECT_DOUBLE_EQ(got->offsetY, want.offsetY);
    EXPECT_EQ(got->sourceWidth, want.sourceWidth);
    EXPECT_EQ(got->sourceHeight, want.sourceHeight);
    EXPECT_EQ(got->rotated, want.rotated);
    EXPECT_EQ(got->clearColumns, want.clearColumns);
  }
}

TEST(FrameList, RefusesListsWithoutTheirParts) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not XML", "<plist><dict>"},
      {"no metadata", "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>"},
      {"frame without rectangle",
       "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a</key><dict><key>offset</key><string>{0,0}</string>"
       "</dict></dict><key>metadata</key><dict><key>textureFileName</key><string>t</string><key>size</key>"
       "<string>{1,1}</string></dict></dict></plist>"},
  };
  for (const auto& [what, xml] : cases) {
    std::string error;
    EXPECT_FALSE(atlas::readFrameList(xml, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(Image, PremultiplyAndOpaqueBounds) {
  atlas::Image image(4, 3);
  std::uint8_t* p = image.at(2, 1);
  p[0] = 255, p[1] = 100, p[2] = 0, p[3] = 128;
  atlas::premultiply(image);
  EXPECT_EQ(p[0], 128);
  EXPECT_EQ(p[1], 50);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(atlas::opaqueBounds(image), (atlas::Rect{2, 1, 1, 1}));
  EXPECT_EQ(atlas::opaqueBounds(atlas::Image(3, 3)), (atlas::Rect{0, 0, 1, 1}));
}

TEST(Image, WidestClearColumnsOfAnArea) {
  // 12 x 3: "#" a drawn pixel, "c" a pixel clear in alpha but not in colour, "." a fully clear one.
  auto picture = [](std::initializer_list<const char*> rows) {
    atlas::Image image(12, static_cast<int>(rows.size()));
    int y = 0;
    for (const char* row : rows) {
      for (int x = 0; x < 12; ++x) {
        std::uint8_t* p = image.at(x, y);
        if (row[x] == '#') p[0] = p[1] = p[2] = p[3] = 200;
        if (row[x] == 'c') p[0] = 1;
      }
      ++y;
    }
    return image;
  };
  struct Case {
    const char* what;
    atlas::Image image;
    atlas::Rect area;
    std::optional<atlas::ColumnRange> widest;
  };
  const std::vector<Case> cases = {
      {"one gap", picture({"##....######", "#.....#.....", "#..........#"}), {0, 0, 12, 3}, atlas::ColumnRange{2, 6}},
      {"the wider of two",
       picture({"#..#.....#..", "#..#.....#..", "#..#.....#.."}),
       {0, 0, 12, 3},
       atlas::ColumnRange{4, 9}},
      {"the left of two equal",
       picture({"#...#...#...", "############", "............"}),
       {0, 0, 12, 1},
       atlas::ColumnRange{1, 4}},
      {"a colour in a clear alpha breaks a run",
       picture({"#....c.....#", "#..........#", "#..........#"}),
       {0, 0, 12, 3},
       atlas::ColumnRange{6, 11}},
      {"counted from the area's edge",
       picture({"#...#....#..", "#...#....#..", "#...#....#.."}),
       {4, 0, 6, 3},
       atlas::ColumnRange{1, 5}},
      {"none", picture({"#.#.#.#.#.#.", ".#.#.#.#.#.#", "############"}), {0, 0, 12, 3}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(atlas::widestClearColumns(c.image, c.area), c.widest) << c.what;
}

}  // namespace
