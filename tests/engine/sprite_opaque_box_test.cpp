// A sprite whose frame names an opaque rectangle draws the pixels that sample only that rectangle without
// blending, and the rest around them blended, each piece boxed by the scissor: the pixels are those of the same
// sprite drawn whole, wherever it stands, however it is scaled, flipped, skewed or tinted, under an ancestor's
// scissor box, and in a letterbox. Where blending could matter (translucency, another blend, its own program) or
// the rows would turn, it draws whole.
#include <gtest/gtest.h>

#include <functional>

#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/shader_cache.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace {

constexpr int kTexels = 64, kRows = 32;
const engine::Rect kOpaque{6, 4, 44, 20};  // nearer the top-left corner, so that a flip shows

// Opaque texels of every colour inside the rectangle; around it, translucent ones down to fully clear, so that a
// pixel drawn unblended outside the rectangle would show.
std::shared_ptr<engine::Texture2D> framedTexture() {
  return engine::Texture2D::create(render_testing::imageOf(kTexels, kRows, [](int x, int y) {
    const bool inside = x >= kOpaque.minX() && x < kOpaque.maxX() && y >= kOpaque.minY() && y < kOpaque.maxY();
    const auto alpha = static_cast<uint8_t>(inside ? 255 : (x * 29 + y * 13) % 200);
    return engine::Color4B{static_cast<uint8_t>(alpha * (x % 4) / 3), static_cast<uint8_t>(alpha * (y % 3) / 2),
                           static_cast<uint8_t>(alpha * ((x + y) % 2)), alpha};
  }));
}

class SpriteOpaqueBox : public render_testing::RenderTest {
 protected:
  // The scene: a translucent colour behind, and the sprite as `place` puts it (under `parent` when given),
  // showing the frame with or without its opaque rectangle named.
  std::shared_ptr<engine::Node> scene(bool named, const std::function<void(engine::Sprite&)>& place,
                                      std::shared_ptr<engine::Node> parent = nullptr) {
    auto frame = engine::SpriteFrame::createWithTexture(texture_, engine::Rect{0, 0, kTexels, kRows}, false, {},
                                                        engine::Size{kTexels, kRows});
    if (named) frame->setOpaqueRectInPixels(kOpaque);
    auto root = engine::Node::create();
    root->addChild(engine::LayerColor::create({40, 160, 90, 200}, kWidth, kHeight));
    auto sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(32, 24);
    place(*sprite);
    if (!parent) parent = engine::Node::create();
    parent->addChild(sprite);
    root->addChild(parent);
    return root;
  }

  std::shared_ptr<engine::Texture2D> texture_ = framedTexture();
};

TEST_F(SpriteOpaqueBox, DrawsTheSamePixelsUnblendedInsideWhereItCan) {
  using engine::Sprite;
  const struct {
    const char* what;
    std::function<void(Sprite&)> place;
    int extraCalls;  // 4: above, below, left, right of the box and the box itself, in place of one call
  } cases[] = {
      {"a texel a pixel, between pixels", [](Sprite& s) { s.setPosition(32.25f, 24.3f); }, 4},
      {"magnified", [](Sprite& s) { s.setPosition(31.6f, 23.2f), s.setScaleX(1.45f), s.setScaleY(1.3f); }, 4},
      {"minified", [](Sprite& s) { s.setPosition(30.3f, 20.7f), s.setScale(0.9f); }, 4},
      {"flipped both ways", [](Sprite& s) { s.setFlipX(true), s.setFlipY(true), s.setScale(1.2f); }, 4},
      {"mirrored by its scale", [](Sprite& s) { s.setPosition(29.8f, 24.4f), s.setScaleX(-0.9f); }, 4},
      {"upside down by its scale", [](Sprite& s) { s.setScaleY(-1.1f); }, 4},
      {"skewed along its rows", [](Sprite& s) { s.setPosition(33.5f, 24.25f), s.setSkewX(12); }, 4},
      {"tinted",
       [](Sprite& s) {
         s.setColor({200, 90, 30});
       },
       4},
      {"straight alpha", [](Sprite& s) { s.setBlendFunc(engine::BlendFunc::straightAlpha()); }, 4},
      // Nothing is drawn left of the box: that is off the target.
      {"its bottom and left off the target", [](Sprite& s) { s.setPosition(12, 8), s.setScale(1.5f); }, 3},
      {"translucent", [](Sprite& s) { s.setOpacity(254); }, 0},
      {"additive", [](Sprite& s) { s.setBlendFunc(engine::BlendFunc::additive()); }, 0},
      {"rotated", [](Sprite& s) { s.setRotation(90); }, 0},
      {"skewed across its rows", [](Sprite& s) { s.setSkewY(5); }, 0},
      {"its own program",
       [](Sprite& s) {
         s.setShaderProgram(engine::ShaderCache::instance().programForKey(engine::kShaderPositionTextureColor));
       },
       0},
      {"too small on the target to split", [](Sprite& s) { s.setScale(0.6f); }, 0},
  };
  for (const auto& c : cases)
    expectSamePixelsAs([&](bool named) { return scene(named, c.place); }, c.extraCalls, c.what);
}

TEST_F(SpriteOpaqueBox, KeepsWithinAnAncestorsScissorBox) {
  // Boxes in device pixels: the sprite spans 64 x 32 of them around (64, 48).
  const struct {
    const char* what;
    std::array<GLint, 4> box;
    int extraCalls;  // the pieces around the box within the ancestor's, and the box, in place of one call
  } cases[] = {
      {"the box cuts off the sprite's top", {0, 0, 128, 56}, 3},
      {"the box cuts off the sprite's left", {50, 30, 100, 100}, 3},
      {"too little of the rectangle inside the box", {30, 20, 15, 40}, 0},
  };
  auto place = [](engine::Sprite& s) { s.setPosition(32.3f, 24.2f); };
  for (const auto& c : cases) {
    auto make = [&](bool named) { return scene(named, place, std::make_shared<render_testing::ScissorNode>(c.box)); };
    expectSamePixelsAs(make, c.extraCalls, c.what);
  }
}

}  // namespace
