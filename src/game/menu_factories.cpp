// The game's panel and button factories: translucent panels with curved corners, and buttons whose images carry
// their text baked in, with a darkened pressed image. Used by the score screen and the achievement popup.
#include <algorithm>

#include "engine/image_atlas.h"
#include "engine/render_texture.h"
#include "game/ninja_game.h"
#include "game/text_button.h"

namespace game {

namespace {

constexpr engine::Color3B kPanelColor{92, 81, 102};

// A sprite showing the baked image upright (framebuffer rows are stored bottom-up); kept in the image atlas, so
// that panels and buttons draw in one call with the labels around them.
std::shared_ptr<engine::Sprite> uprightImage(const std::shared_ptr<engine::SpriteFrame>& image) {
  auto sprite = engine::Sprite::createWithSpriteFrame(image);
  sprite->setFlipY(true);
  return sprite;
}

std::shared_ptr<engine::Sprite> uprightImage(engine::RenderTexture& canvas) {
  return uprightImage(engine::ImageAtlas::instance().add(canvas));
}

}  // namespace

std::shared_ptr<engine::Sprite> NinjaGame::scoreBGSpriteWidth(int width, int height) {
  auto canvas = engine::RenderTexture::create(width, height);
  if (!canvas) return engine::Sprite::create();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  canvas->beginWithClear(engine::Color4F(kPanelColor, 1));
  // The corner image erases the panel wherever it is opaque: drawn once per corner, mirrored to fit.
  if (auto corner = engine::Sprite::createWithSpriteFrameName("corner48")) {
    corner->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    corner->setColor(kPanelColor);
    const struct {
      engine::Vec2 position, anchor;
      bool flipX, flipY;
    } corners[] = {{{0, h}, {0, 1}, false, false},
                   {{w, h}, {1, 1}, true, false},
                   {{w, 0}, {1, 0}, true, true},
                   {{0, 0}, {0, 0}, false, true}};
    for (const auto& c : corners) {
      corner->setPosition(c.position);
      corner->setAnchorPoint(c.anchor);
      corner->setFlipX(c.flipX);
      corner->setFlipY(c.flipY);
      corner->visit(canvas->renderer());
    }
  }
  canvas->end();
  return uprightImage(*canvas);
}

std::shared_ptr<TextButton> NinjaGame::menuButtonFromImage(const std::string& image, float darken,
                                                           const std::string& text, float textSize, float outlineSize,
                                                           engine::Vec2 textPosition, std::function<void()> block) {
  auto picture = engine::Sprite::createWithSpriteFrameName(image);
  if (!picture) return nullptr;
  // An empty text draws nothing; it is left out rather than baked into an empty image.
  std::shared_ptr<nodes::StrokedLabel> label;
  if (!text.empty())
    label = nodes::StrokedLabel::labelWithString(text, "Gomo", static_cast<int>(textSize),
                                                 static_cast<int>(outlineSize), engine::Color3B::black());

  // The canvas holds the image and the label around its position; a label that sticks out enlarges the button.
  const float W = picture->contentSize().width, H = picture->contentSize().height;
  const engine::Size labelSize = label ? label->contentSize() : engine::Size{};
  const float px = textPosition.x * W, py = textPosition.y * H;
  const float right = std::max(W, px + labelSize.width / 2), left = std::min(0.0f, px - labelSize.width / 2);
  const float top = std::max(H, py + labelSize.height / 2), bottom = std::min(0.0f, py - labelSize.height / 2);
  const int canvasWidth = static_cast<int>(right - left), canvasHeight = static_cast<int>(top - bottom);

  auto composite = engine::RenderTexture::create(canvasWidth, canvasHeight);
  auto pressed = engine::RenderTexture::create(canvasWidth, canvasHeight);
  if (!composite || !pressed) return nullptr;
  composite->begin();
  picture->setAnchorPoint({0, 0});
  picture->setPosition(-left, -bottom);
  picture->visit(composite->renderer());
  if (label) {
    label->setPosition(-left + px, -bottom + py);
    label->visit(composite->renderer());
  }
  composite->end();

  const auto grey = static_cast<uint8_t>(static_cast<int>((1 - darken) * 255));
  const auto baked = engine::ImageAtlas::instance().add(*composite);
  auto shade = uprightImage(baked);
  shade->setAnchorPoint({0, 0});
  shade->setColor({grey, grey, grey});
  pressed->begin();
  shade->visit(pressed->renderer());
  pressed->end();

  const auto pressedImage = engine::ImageAtlas::instance().add(*pressed);
  return std::make_shared<TextButton>(uprightImage(baked), uprightImage(pressedImage), uprightImage(pressedImage),
                                      std::move(label), picture->displayFrame(), engine::Rect{{-left, -bottom}, {W, H}},
                                      [block = std::move(block)](engine::MenuItem&) {
                                        if (block) block();
                                      });
}

}  // namespace game
