// The label atlas: images on shared pages draw the pixels they draw from textures of their own (linear filtering
// at their edges included, with neighbours on the page), labels in a row go out in one draw call, and places
// come back when labels go, so making and dropping labels does not add pages.
#include "engine/image_atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/label_ttf.h"
#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/sprite.h"

namespace {

class ImageAtlasTest : public render_testing::RenderTest {
 protected:
  // The two sprites, placed alike at each of the placements, draw the same pixels.
  void expectSamePixelsAtEveryPlacement(const std::shared_ptr<engine::Sprite>& shared,
                                        const std::shared_ptr<engine::Sprite>& own);
};

// Opaque colours up to every edge, so that what filtering reads beside the image shows.
engine::Image pattern(int width, int height) {
  return render_testing::imageOf(width, height, [](int x, int y) {
    return engine::Color4B{uint8_t(40 + 50 * (x % 4)), uint8_t(255 - 30 * (y % 5)), uint8_t(90 + 20 * ((x + y) % 7)),
                           255};
  });
}

struct Placement {
  const char* what;
  engine::Vec2 position;
  float scale, rotation;
};
const Placement kPlacements[] = {
    {"upright at whole points", {32, 24}, 1, 0},
    {"magnified, turned, between pixels", {31.3f, 22.7f}, 2.35f, 17},
    {"shrunk between pixels", {30.6f, 25.2f}, 0.55f, 0},
};

size_t differingChannels(const render_testing::Frame& a, const render_testing::Frame& b) {
  size_t differing = 0;
  for (size_t i = 0; i < a.image().pixels.size(); ++i) differing += a.image().pixels[i] != b.image().pixels[i];
  return differing;
}

void ImageAtlasTest::expectSamePixelsAtEveryPlacement(const std::shared_ptr<engine::Sprite>& shared,
                                                      const std::shared_ptr<engine::Sprite>& own) {
  for (const Placement& placement : kPlacements) {
    for (auto& sprite : {shared, own}) {
      sprite->setPosition(placement.position);
      sprite->setScale(placement.scale);
      sprite->setRotation(placement.rotation);
    }
    EXPECT_EQ(differingChannels(drawFrame(shared), drawFrame(own)), 0u) << placement.what;
  }
}

TEST_F(ImageAtlasTest, ImagesDrawThePixelsOfTexturesOfTheirOwn) {
  // White neighbours all around on the page: any of them read at the image's edges would show.
  std::vector<std::shared_ptr<engine::SpriteFrame>> neighbours;
  for (int i = 0; i < 4; ++i)
    neighbours.push_back(engine::ImageAtlas::instance().add(render_testing::solidImage(9, 11, {255, 255, 255, 255}),
                                                            engine::ImageAtlas::Filter::Linear));
  const engine::Image image = pattern(13, 11);
  auto shared = engine::Sprite::createWithSpriteFrame(
      engine::ImageAtlas::instance().add(image, engine::ImageAtlas::Filter::Linear));
  for (int i = 0; i < 4; ++i)
    neighbours.push_back(engine::ImageAtlas::instance().add(render_testing::solidImage(9, 11, {255, 255, 255, 255}),
                                                            engine::ImageAtlas::Filter::Linear));
  ASSERT_TRUE(shared);
  auto own = engine::Sprite::createWithTexture(engine::Texture2D::create(image));
  EXPECT_NE(shared->texture(), own->texture());
  EXPECT_EQ(shared->contentSize(), own->contentSize());
  expectSamePixelsAtEveryPlacement(shared, own);
}

TEST_F(ImageAtlasTest, RenderTexturesCopiedDrawThePixelsTheyDrewThemselves) {
  auto target = engine::RenderTexture::create(9, 7);
  ASSERT_TRUE(target);
  // Colour up to the edges, different at each.
  target->begin();
  for (const auto& [colour, x, y, w, h] :
       std::vector<std::tuple<engine::Color4B, float, float, float, float>>{{{255, 0, 0, 255}, 0, 0, 9, 7},
                                                                            {{0, 255, 0, 255}, 0, 0, 3, 7},
                                                                            {{0, 0, 255, 255}, 0, 5, 9, 2},
                                                                            {{255, 255, 0, 200}, 6, 2, 3, 2}}) {
    auto square = engine::LayerColor::create(colour, w, h);
    square->setPosition(x, y);
    square->visit(target->renderer());
  }
  target->end();
  auto shared = engine::Sprite::createWithSpriteFrame(engine::ImageAtlas::instance().add(*target));
  ASSERT_TRUE(shared);
  auto own = engine::Sprite::createWithTexture(target->texture());
  for (auto& sprite : {shared, own}) sprite->setFlipY(true);
  expectSamePixelsAtEveryPlacement(shared, own);
}

TEST_F(ImageAtlasTest, LabelsInARowShareOneTextureAndOneDrawCall) {
  auto row = engine::Node::create();
  std::vector<std::shared_ptr<engine::LabelTTF>> labels;
  for (const char* text : {"ONE", "2", "three 3"}) {
    labels.push_back(engine::LabelTTF::create(text, "Gomo", 9));
    labels.back()->setPosition(32, 8 + 14.0f * static_cast<float>(labels.size() - 1));
    row->addChild(labels.back());
  }
  for (const auto& label : labels) EXPECT_EQ(label->texture(), labels.front()->texture());
  drawFrame(row);
  EXPECT_EQ(drawCallsLastFrame(), 1u);

  // Text boxes draw their labels pixel-sharp: another page, filtered so, and still shared.
  auto sharp = engine::LabelTTF::create("sharp", "Gomo", 9);
  sharp->setAliasTexParameters();
  auto sharp2 = engine::LabelTTF::create("sharp 2", "Gomo", 9);
  sharp2->setAliasTexParameters();
  EXPECT_NE(sharp->texture(), labels.front()->texture());
  EXPECT_EQ(sharp->texture(), sharp2->texture());
  EXPECT_FALSE(sharp->texture()->antiAliased());
  EXPECT_TRUE(labels.front()->texture()->antiAliased());
}

TEST_F(ImageAtlasTest, LabelsComingAndGoingAddNoPages) {
  auto keep = engine::LabelTTF::create("kept", "Gomo", 12);
  const size_t pages = engine::ImageAtlas::instance().pageCount();
  for (int i = 0; i < 500; ++i) {
    auto label = engine::LabelTTF::create("score " + std::to_string(i * 7919), "Gomo", 10.0f + float(i % 5));
    label->setString("x" + std::to_string(i));
  }
  EXPECT_EQ(engine::ImageAtlas::instance().pageCount(), pages);
  // A frame kept by someone else keeps its place, and its pixels, after the label goes.
  std::shared_ptr<engine::SpriteFrame> frame;
  {
    auto label = engine::LabelTTF::create("held", "Gomo", 12);
    frame = label->displayFrame();
  }
  auto other = engine::LabelTTF::create("held", "Gomo", 12);
  EXPECT_FALSE(other->isFrameDisplayed(frame));
}

}  // namespace
