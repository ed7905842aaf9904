// A sprite whose frame names clear columns skips them, drawing around them in two calls: the pixels are those of
// the same sprite drawn whole, wherever it stands, however it is scaled or flipped, in a letterbox too. Where the
// skipped pixels could change (a rotation, a blend that darkens, its own program) it draws whole.
#include <gtest/gtest.h>

#include <functional>

#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/shader_cache.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace {

constexpr int kTexels = 40, kRows = 16;
constexpr engine::ClearColumns kGap{10, 30};

// Two clumps of every colour and alpha with nothing between them: columns 10 to 29 are fully clear.
std::shared_ptr<engine::Texture2D> clumpsTexture() {
  return engine::Texture2D::create(render_testing::imageOf(kTexels, kRows, [](int x, int y) {
    if (x >= kGap.first && x < kGap.end) return engine::Color4B{0, 0, 0, 0};
    const auto alpha = static_cast<uint8_t>(40 + (x * 37 + y * 11) % 216);
    return engine::Color4B{static_cast<uint8_t>(alpha * (x % 3) / 2), static_cast<uint8_t>(alpha * (y % 2)),
                           static_cast<uint8_t>(alpha / 3), alpha};
  }));
}

class SpriteClearColumns : public render_testing::RenderTest {
 protected:
  // The scene: a colour behind, and the sprite as `place` puts it, showing the frame with or without its clear
  // columns named.
  std::shared_ptr<engine::Node> scene(bool named, const std::function<void(engine::Sprite&)>& place) {
    auto frame = engine::SpriteFrame::createWithTexture(texture_, engine::Rect{0, 0, kTexels, kRows}, false, {},
                                                        engine::Size{kTexels, kRows});
    if (named) frame->setClearColumnsInPixels(kGap);
    auto root = engine::Node::create();
    root->addChild(engine::LayerColor::create({40, 160, 90, 200}, kWidth, kHeight));
    auto sprite = engine::Sprite::createWithSpriteFrame(frame);
    place(*sprite);
    root->addChild(sprite);
    return root;
  }

  std::shared_ptr<engine::Texture2D> texture_ = clumpsTexture();
};

TEST_F(SpriteClearColumns, DrawsTheSamePixelsInTwoCallsWhereItCanSkip) {
  const engine::BlendFunc darkening{GL_DST_COLOR, GL_ZERO};
  const struct {
    const char* what;
    std::function<void(engine::Sprite&)> place;
    int extraCalls;  // 1 when it draws each side of the gap, 0 when it draws whole or only one side shows
  } cases[] = {
      {"a texel a pixel, between pixels", [](engine::Sprite& s) { s.setPosition(32.25f, 24.3f); }, 1},
      {"magnified", [](engine::Sprite& s) { s.setPosition(31.6f, 20), s.setScaleX(1.45f), s.setScaleY(2); }, 1},
      {"minified", [](engine::Sprite& s) { s.setPosition(30.3f, 20.7f), s.setScale(0.8f); }, 1},
      {"flipped", [](engine::Sprite& s) { s.setPosition(33, 24), s.setFlipX(true), s.setScale(1.3f); }, 1},
      {"mirrored by its scale", [](engine::Sprite& s) { s.setPosition(29.8f, 24), s.setScaleX(-0.9f); }, 1},
      {"its left side off the target", [](engine::Sprite& s) { s.setPosition(2, 24), s.setScale(2.4f); }, 0},
      {"additive", [](engine::Sprite& s) { s.setPosition(32, 24), s.setBlendFunc(engine::BlendFunc::additive()); }, 1},
      {"rotated", [](engine::Sprite& s) { s.setPosition(32, 24), s.setRotation(90); }, 0},
      {"skewed by a small turn", [](engine::Sprite& s) { s.setPosition(32, 24), s.setRotation(3); }, 0},
      {"a darkening blend", [&](engine::Sprite& s) { s.setPosition(32, 24), s.setBlendFunc(darkening); }, 0},
      {"its own program",
       [](engine::Sprite& s) {
         s.setPosition(32, 24);
         s.setShaderProgram(engine::ShaderCache::instance().programForKey(engine::kShaderPositionTextureColor));
       },
       0},
      {"too narrow a gap to skip", [](engine::Sprite& s) { s.setPosition(32, 24), s.setScale(0.4f); }, 0},
  };
  for (const auto& c : cases)
    expectSamePixelsAs([&](bool named) { return scene(named, c.place); }, c.extraCalls, c.what);
}

}  // namespace
