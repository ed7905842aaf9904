// The text box node over the real font library and sprite-frame cache: what its children are and where.
#include "framework/menu/text_box.h"

#include <gtest/gtest.h>

#include "engine/font_library.h"
#include "engine/label_ttf.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace {

// Builds a left- and top-aligned text definition for the font and size and asks the shared font
// library for its rendered size. The tests compare positions with these measurements rather than
// fixed numbers, so they follow whatever metrics the font library gives.
engine::Size measure(const std::string& text, const std::string& font, int size) {
  return engine::FontLibrary::instance().measureText(
      text, {font, static_cast<float>(size), {}, engine::TextAlignment::Left, engine::VerticalTextAlignment::Top});
}

// Makes an opaque white RGBA image (4 bytes per pixel, all 255). It registers a frame covering the
// whole texture under the given name in the shared sprite-frame cache, where an [img=...] tag can
// find it.
void addFrame(const std::string& name, int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width * height * 4), 255);
  auto texture = engine::Texture2D::create(std::move(image));
  engine::SpriteFrameCache::instance().addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, engine::Rect{0, 0, float(width), float(height)}), name);
}

TEST(TextBoxTest, WordsBecomeLabelsAndImagesSprites) {
  addFrame("textbox_star.png", 12, 12);
  auto box = framework::menu::TextBox::textBoxWithString(
      "Hi [img=textbox_star.png][color=ff0000]you [img=textbox_missing.png]", "Arial", 14, {300, 100}, 0);
  // Three children: "Hi ", the star sprite and "you ". The [color] tag adds no node, and an image
  // whose frame is not in the cache adds nothing.
  ASSERT_EQ(box->childrenCount(), 3u);
  auto hi = std::dynamic_pointer_cast<engine::LabelTTF>(box->children()[0]);
  auto star = std::dynamic_pointer_cast<engine::Sprite>(box->children()[1]);
  auto you = std::dynamic_pointer_cast<engine::LabelTTF>(box->children()[2]);
  ASSERT_TRUE(hi && star && you);
  EXPECT_EQ(hi->string(), "Hi ");
  EXPECT_EQ(hi->fontName(), "Arial");
  EXPECT_FLOAT_EQ(hi->fontSize(), 14);
  EXPECT_EQ(hi->color(), engine::Color3B::white());
  EXPECT_EQ(hi->anchorPoint(), (engine::Point{0, 0}));
  EXPECT_FALSE(hi->texture() && hi->texture()->antiAliased()) << "word labels draw unsmoothed";
  EXPECT_EQ(you->string(), "you ");
  EXPECT_EQ(you->color(), (engine::Color3B{255, 0, 0}));

  // Left-aligned from the box's left edge at -150; the image follows the first word's advance.
  const float hiWidth = measure("Hi ", "Arial", 14).width;
  // The box is 300 wide and alignment 0 is used, so the left edge is -300 / 2 = -150. Each child
  // starts where the one before it ends.
  EXPECT_FLOAT_EQ(hi->position().x, -150);
  EXPECT_FLOAT_EQ(star->position().x, -150 + hiWidth);
  // The sprite advances the line by its own 12-pixel frame width.
  EXPECT_FLOAT_EQ(you->position().x, -150 + hiWidth + 12);
  EXPECT_FLOAT_EQ(hi->position().y, star->position().y);

  // Setting an empty string removes every child built by the earlier layout.
  box->setString("");
  EXPECT_EQ(box->childrenCount(), 0u);
  EXPECT_EQ(box->string(), "");
}

TEST(TextBoxTest, SingleWordIsCentredOnThePosition) {
  auto box = framework::menu::TextBox::textBoxWithString("Zorpa", "Arial", 20, {200, 100}, 1);
  ASSERT_EQ(box->childrenCount(), 1u);
  const auto& word = box->children()[0];
  const engine::Size size = measure("Zorpa", "Arial", 20);
  const float lineHeight = measure(" ", "Arial", 20).height;
  // With alignment 1 and a single line, the word is shifted left by half its width and down by
  // half the line height. The line height is measured from a single space.
  EXPECT_FLOAT_EQ(word->position().x, -size.width / 2);
  EXPECT_FLOAT_EQ(word->position().y, -lineHeight / 2);
  EXPECT_EQ(box->anchorPoint(), (engine::Point{0.5f, 0.5f}));
  EXPECT_EQ(box->contentSize(), (engine::Size{0, 0}));
}

TEST(TextBoxTest, StoredStringWaitsForTheNextLayout) {
  auto box = std::make_shared<framework::menu::TextBox>();
  EXPECT_EQ(box->childrenCount(), 0u);
  box->setFont("Arial");
  // setStringStore only stores the text. No children are built until something lays the box out
  // again.
  box->setStringStore("later");
  EXPECT_EQ(box->childrenCount(), 0u);
  EXPECT_EQ(box->string(), "later");
}

}  // namespace
