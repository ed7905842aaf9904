/*
 * Builds a 64 x 64 premultiplied texture in memory with a few solid-colour rectangles and
 * registers five named frames on it in the shared sprite-frame cache. The texture is made once and
 * kept in a function-local static, so every call registers the same five names on that same
 * texture again and returns it. The hand is painted upright and then stored rotated, matching the
 * rotated flag its frame is registered with.
 */
#include "skeleton_glue_support.h"

#include "engine/sprite_frame_cache.h"

namespace skeleton_glue {

namespace {
constexpr int kSize = 64;

struct Pixels {
  engine::Image image;
  void set(int x, int y, engine::Color4B c) {
    // Row-major RGBA at kSize pixels per row with no bounds check, so callers keep x and y below
    // 64.
    uint8_t* p = &image.pixels[(static_cast<size_t>(y) * kSize + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
};

void addFrame(const std::shared_ptr<engine::Texture2D>& texture, const char* name, engine::Rect rect, bool rotated) {
  engine::SpriteFrameCache::instance().addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, rect, rotated, {}, rect.size), name);
}

std::shared_ptr<engine::Texture2D> atlasTexture() {
  Pixels atlas;
  atlas.image.width = atlas.image.height = kSize;
  atlas.image.pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
  atlas.image.premultiplied = true;
  // The body, 16 x 32 at the origin, with its first two rows darker.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x)
      atlas.set(x, y, y < 2 ? engine::Color4B{120, 50, 0, 255} : engine::Color4B{240, 140, 40, 255});
  }
  // The hand drawn upright (24 x 8), then stored turned a quarter clockwise: upright (ux, uy) lands on
  // stored (7 - uy, ux).
  for (int uy = 0; uy < 8; ++uy) {
    for (int ux = 0; ux < 24; ++ux) {
      const engine::Color4B c = ux >= 18 ? engine::Color4B{250, 220, 0, 255} : engine::Color4B{40, 170, 60, 255};
      // The 24 x 8 hand fills stored columns 16..23 and rows 0..23; the fist, ux from 18, lands in
      // rows 18..23.
      atlas.set(16 + 7 - uy, ux, c);
    }
  }
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) atlas.set(24 + x, y, {40, 80, 230, 255});
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      atlas.set(40 + x, y, {255, 0, 0, 255});
      atlas.set(48 + x, y, {0, 0, 255, 255});
    }
  }
  // The hand's stored region ends at column 23, so the badge from column 24 sits right beside it
  // without overlapping.
  return engine::Texture2D::create(std::move(atlas.image));
}
}  // namespace

std::string fixture(const std::string& name) { return std::string(ZORPA_TEST_FIXTURES) + "/skeletons/" + name; }

std::shared_ptr<engine::Texture2D> registerTestFrames() {
  // Created once on the first call; later calls reuse it, so frames that another test replaced
  // point back to this texture afterwards.
  static const std::shared_ptr<engine::Texture2D> texture = atlasTexture();
  addFrame(texture, "body", {0, 0, 16, 32}, false);
  addFrame(texture, "hand", {16, 0, 24, 8}, true);
  addFrame(texture, "badge", {24, 0, 16, 16}, false);
  addFrame(texture, "under", {40, 0, 8, 8}, false);
  addFrame(texture, "over", {48, 0, 8, 8}, false);
  return texture;
}

}  // namespace skeleton_glue
