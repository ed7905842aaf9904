// The atlas container formats: what the packer writes reads back unchanged, and damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <tuple>

#include "atlas_format/frame_list.h"
#include "atlas_format/image.h"
#include "atlas_format/pvr_ccz.h"

namespace {

// Alpha alternates 0 and 255 by parity, and colour varies with x and y, so a swapped or reordered
// pixel changes the bytes. Colour under zero alpha is kept, which makes the image deliberately not
// premultiplied.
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
    // The image is encoded with each flag and decoded; pixels must come back byte for byte, so the
    // flag is stored only and never applied to the pixels.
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
  // The CCZ header is big-endian: the magic "CCZ!", the compression type in bytes 4 to 5, the
  // version in bytes 6 to 7, and the uncompressed length in bytes 12 to 15.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "CCZ!");
  EXPECT_EQ(bytes[5], 0);  // zlib
  EXPECT_EQ(bytes[7], 2);  // version
  const std::uint32_t payload = (bytes[12] << 24) | (bytes[13] << 16) | (bytes[14] << 8) | bytes[15];
  // The stated length is the 52-byte PVR header plus 2 x 1 pixels of 4 bytes each, which is 60.
  EXPECT_EQ(payload, 52u + 2 * 1 * 4);
}

TEST(PvrCcz, RefusesDamagedContainers) {
  const auto good = atlas::encodePvrCcz(checkerImage(4, 4), true);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // Each case damages its own copy of a valid 4 x 4 file, whose stated length is 52 + 64 = 116.
  // Changing byte 15 by 4 gives 120 or 112 with no carry, so the length no longer matches the
  // stream.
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
    // Every refusal must also leave a message in error.
    EXPECT_FALSE(atlas::decodePvrCcz(bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(FrameList, RoundTripKeepsEveryField) {
  atlas::FrameList list;
  list.textureFileName = "layers-hd.pvr.ccz";
  list.textureWidth = 512;
  list.textureHeight = 256;
  // The three frames cover both optional fields, neither of them together with a name needing XML
  // escaping and a negative fractional offset, and only opaqueRect.
  list.frames.push_back({"bamboo",
                         {2, 4, 40, 248},
                         0,
                         0,
                         false,
                         {0, 0, 40, 248},
                         40,
                         248,
                         atlas::ColumnRange{9, 30},
                         atlas::Rect{0, 12, 40, 200}});
  list.frames.push_back(
      {"smoke & ash", {50, 4, 20, 18}, -1.5, 2, false, {3, 5, 20, 18}, 29, 32, std::nullopt, std::nullopt});
  list.frames.push_back(
      {"pond", {74, 4, 300, 90}, 0, -3, false, {0, 6, 300, 90}, 300, 96, std::nullopt, atlas::Rect{7, 30, 286, 60}});
  const std::string xml = atlas::writeFrameList(list);
  // The engine reads the opaque rectangle in the same form as the trim.
  EXPECT_NE(xml.find("<key>opaqueRect</key>\n      <string>{{7,30},{286,60}}</string>\n"), std::string::npos);
  std::string error;
  auto read = atlas::readFrameList(xml, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->textureFileName, list.textureFileName);
  EXPECT_EQ(read->textureWidth, 512);
  EXPECT_EQ(read->textureHeight, 256);
  ASSERT_EQ(read->frames.size(), 3u);
  for (const atlas::FrameEntry& want : list.frames) {
    // Frames are matched by name because the order of the frames read back is not asserted.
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
    EXPECT_EQ(got->opaqueRect, want.opaqueRect);
  }
}

TEST(FrameList, RefusesMalformedOptionalKeys) {
  atlas::FrameList list;
  list.textureFileName = "t.pvr.ccz";
  list.textureWidth = list.textureHeight = 64;
  list.frames.push_back({"rock",
                         {0, 0, 40, 40},
                         0,
                         0,
                         false,
                         {0, 0, 40, 40},
                         40,
                         40,
                         atlas::ColumnRange{3, 12},
                         atlas::Rect{1, 2, 30, 20}});
  // Each case finds the exact text the writer produced and replaces it, then expects this exact
  // error.
  const std::string good = atlas::writeFrameList(list);
  struct Case {
    const char* what;
    std::string written, damaged, error;
  };
  const std::vector<Case> cases = {
      {"opaqueRect short of a number", "<string>{{1,2},{30,20}}</string>", "<string>{{1,2},{30}}</string>",
       "frame \"rock\" has a malformed opaqueRect"},
      {"opaqueRect a pair", "<string>{{1,2},{30,20}}</string>", "<string>{1,2}</string>",
       "frame \"rock\" has a malformed opaqueRect"},
      {"opaqueRect not a string", "<string>{{1,2},{30,20}}</string>", "<true/>",
       "frame \"rock\" has a malformed opaqueRect"},
      {"clearColumns one number", "<string>{3,12}</string>", "<string>{3}</string>",
       "frame \"rock\" has a malformed clearColumns"},
  };
  for (const Case& c : cases) {
    std::string xml = good;
    const auto at = xml.find(c.written);
    // If the writer's format changes, the case fails here instead of passing silently on undamaged
    // XML.
    ASSERT_NE(at, std::string::npos) << c.what;
    xml.replace(at, c.written.size(), c.damaged);
    std::string error;
    EXPECT_FALSE(atlas::readFrameList(xml, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(FrameList, RefusesListsWithoutTheirParts) {
  // Hand-written minimal plists: unclosed XML, no metadata, and a frame lacking its rectangle.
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
  // Channels scale by alpha / 255: 255 × 128 / 255 = 128 and 100 × 128 / 255 ≈ 50.2, which becomes
  // 50. Alpha itself is unchanged.
  EXPECT_EQ(p[0], 128);
  EXPECT_EQ(p[1], 50);
  EXPECT_EQ(p[3], 128);
  // The bounds of non-zero alpha: the lone pixel at (2, 1) gives a 1 x 1 rect there. An all-clear
  // image yields 1 x 1 at the origin, not an empty rect.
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
        // 'c' sets only red, so alpha stays 0 while the colour is not clear.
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
  // Ranges are half-open columns clear in every row of the area. In "one gap", columns 2 to 5 are
  // clear in all three rows, giving {2, 6}. With area height 1, "the left of two equal" ignores
  // rows 1 and 2.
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
  // The "counted from the area's edge" case covers image columns 4 to 9; clear columns 5 to 8 come
  // back relative to the area as {1, 5}.
  for (const Case& c : cases) EXPECT_EQ(atlas::widestClearColumns(c.image, c.area), c.widest) << c.what;
}

// "#" an opaque pixel, "a" one of alpha 254, "." a clear one; rows of equal length.
atlas::Image alphaPicture(std::initializer_list<const char*> rows) {
  // Width is taken from the first row, so every row must be at least that long.
  atlas::Image image(static_cast<int>(std::strlen(*rows.begin())), static_cast<int>(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = 90;
      p[3] = row[x] == '#' ? 255 : row[x] == 'a' ? 254 : 0;
    }
    ++y;
  }
  return image;
}

TEST(Image, LargestOpaqueRectOfAnArea) {
  struct Case {
    const char* what;
    atlas::Image image;
    atlas::Rect area;
    std::optional<atlas::Rect> largest;
  };
  // Opaque means alpha 255 exactly. In "alpha 254 is not opaque", columns 3 to 5 over all 3 rows
  // (area 9) beat the full top row (area 6).
  const std::vector<Case> cases = {
      {"the whole area", alphaPicture({"####", "####", "####"}), {0, 0, 4, 3}, atlas::Rect{0, 0, 4, 3}},
      {"none", alphaPicture({"a.a.", ".aa.", "...."}), {0, 0, 4, 3}, std::nullopt},
      {"alpha 254 is not opaque", alphaPicture({"######", "##a###", "######"}), {0, 0, 6, 3}, atlas::Rect{3, 0, 3, 3}},
      {"an L: the wide foot, not the bounding box",
       alphaPicture({"###.....", "###.....", "########", "########"}),
       {0, 0, 8, 4},
       atlas::Rect{0, 2, 8, 2}},
      {"a hole: the columns beside it",
       alphaPicture({"#######", "#.#####", "#######", "#######", "#######"}),
       {0, 0, 7, 5},
       atlas::Rect{2, 0, 5, 5}},
      {"a pyramid: neither its widest row nor its tallest column",
       alphaPicture({"...#....", "..###...", ".#####..", "#######."}),
       {0, 0, 8, 4},
       atlas::Rect{1, 2, 5, 2}},
      {"equal areas: the one whose bottom edge is higher, though the other starts higher",
       alphaPicture({"##......", "##..####", "##..####", "##......"}),
       {0, 0, 8, 4},
       atlas::Rect{4, 1, 4, 2}},
      {"equal areas ending on one row: the leftmost",
       alphaPicture({"...##..##", "##.##..##", "##.......", "........."}),
       {0, 0, 9, 4},
       atlas::Rect{3, 0, 2, 2}},
      {"equal areas ending on one row from one column: the tallest",
       alphaPicture({"##..", "####"}),
       {0, 0, 4, 2},
       atlas::Rect{0, 0, 2, 2}},
      {"counted from the area's top-left corner, blind to pixels outside it",
       alphaPicture({"########", "#......#", "#.###..#", "#.###..#", "#......#", "########"}),
       {1, 1, 6, 4},
       atlas::Rect{1, 1, 3, 2}},
  };
  // The pyramid's winner is columns 1 to 5 over rows 2 and 3, area 10, beating its 7-wide bottom
  // row and its 4-high centre column. Results are relative to the area, so {1, 1, 3, 2} in the
  // last case is image columns 2 to 4, rows 2 and 3.
  for (const Case& c : cases) EXPECT_EQ(atlas::largestOpaqueRect(c.image, c.area), c.largest) << c.what;
}

TEST(Image, LargestOpaqueRectMatchesAnExhaustiveSearch) {
  // Random pictures exercise the histogram's stack far more than drawn ones; the search tries every rectangle.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    atlas::Image image(9, 7);
    for (int y = 0; y < image.height; ++y) {
      // About one pixel in five gets alpha 254, so opaque runs break often.
      for (int x = 0; x < image.width; ++x) image.at(x, y)[3] = random() % 5 ? 255 : 254;
    }
    // The area leaves out row 0 and column 0 but reaches the image's right and bottom edges, so
    // both kinds of border are exercised.
    const atlas::Rect area{1, 1, 7, 6};
    std::optional<atlas::Rect> best;
    auto opaque = [&](const atlas::Rect& r) {
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
          if (image.at(area.x + x, area.y + y)[3] != 255) return false;
        }
      }
      return true;
    };
    // Larger area, then higher bottom edge, then further left, then taller.
    auto key = [](const atlas::Rect& r) { return std::tuple(-r.width * r.height, r.y + r.height, r.x, -r.height); };
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        for (int h = 1; y + h <= area.height; ++h) {
          for (int w = 1; x + w <= area.width; ++w) {
            const atlas::Rect r{x, y, w, h};
            // best stays empty when no pixel in the area is opaque, matching the nullopt the
            // function returns.
            if (opaque(r) && (!best || key(r) < key(*best))) best = r;
          }
        }
      }
    }
    // ASSERT stops at the first mismatch, and the round number identifies the picture under the
    // fixed seed.
    ASSERT_EQ(atlas::largestOpaqueRect(image, area), best) << "round " << round;
  }
}

}  // namespace
