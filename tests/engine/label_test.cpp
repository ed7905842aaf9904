// TTF labels: rendering, measuring, re-rendering only on change, alignment, and a font name without a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font_library.h"
#include "engine/label_ttf.h"
#include "engine/render_fixture.h"
#include "support/log_capture.h"

namespace {

engine::TextLayout layoutOf(float fontSize, engine::Size dimensions = {}) {
  engine::TextLayout layout;
  layout.fontName = "Gomo";
  layout.fontSize = fontSize;
  layout.dimensions = dimensions;
  return layout;
}

class LabelRendering : public render_testing::RenderTest {};

// The horizontal span (in points) of the pixels brighter than half in a frame row band.
std::pair<float, float> inkSpan(const render_testing::Frame& frame, float fromY, float toY) {
  float first = 1e9f, last = -1;
  for (float y = fromY; y < toY; y += 0.5f) {
    for (float x = 0; x < 64; x += 0.5f) {
      if (frame.at(x, y).g > 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST_F(LabelRendering, RendersWhiteTextTintedByItsColour) {
  auto label = engine::LabelTTF::create("HI", "Gomo", 12);
  const engine::Size size = label->contentSize();
  EXPECT_EQ(size, engine::FontLibrary::instance().measureText("HI", layoutOf(12)));
  EXPECT_GT(size.width, 8);
  EXPECT_GT(size.height, 8);
  label->setPosition(32, 24);
  label->setColor({0, 255, 0});
  const auto frame = drawFrame(label);
  const auto [first, last] = inkSpan(frame, 20, 28);
  EXPECT_GE(first, 32 - size.width / 2 - 0.5f);
  EXPECT_LE(last, 32 + size.width / 2 + 0.5f);
  EXPECT_GT(last - first, size.width / 2);
  // Tinted green: no red anywhere.
  for (float x = 20; x < 44; x += 0.5f) EXPECT_EQ(frame.at(x, 24).r, 0);
}

TEST_F(LabelRendering, RendersAgainOnlyWhenSomethingChanges) {
  auto label = engine::LabelTTF::create("1", "Gomo", 12);
  EXPECT_EQ(label->renderCount(), 1);
  const float narrow = label->contentSize().width;
  label->setString("1000");
  EXPECT_EQ(label->renderCount(), 2);
  EXPECT_GT(label->contentSize().width, narrow * 2);
  label->setFontSize(12);
  label->setFontName("Gomo");
  EXPECT_EQ(label->renderCount(), 2);
  label->setFontSize(24);
  EXPECT_EQ(label->renderCount(), 3);
  label->setString("");
  EXPECT_EQ(label->contentSize(), engine::Size(0, 0));
  EXPECT_FALSE(label->texture());
}

TEST_F(LabelRendering, AlignsLinesInsideItsBox) {
  const struct {
    engine::TextAlignment alignment;
    engine::VerticalTextAlignment vertical;
    bool inkLeft, inkTop;
  } cases[] = {
      {engine::TextAlignment::Left, engine::VerticalTextAlignment::Top, true, true},
      {engine::TextAlignment::Right, engine::VerticalTextAlignment::Top, false, true},
      {engine::TextAlignment::Left, engine::VerticalTextAlignment::Bottom, true, false},
      {engine::TextAlignment::Right, engine::VerticalTextAlignment::Bottom, false, false},
  };
  for (const auto& c : cases) {
    // A box of 60 x 40 points with the box's lower-left corner at (2, 4).
    auto label = engine::LabelTTF::create("I", "Gomo", 10, {60, 40}, c.alignment, c.vertical);
    EXPECT_EQ(label->contentSize(), engine::Size(60, 40));
    label->setAnchorPoint({0, 0});
    label->setPosition(2, 4);
    const auto frame = drawFrame(label);
    const auto top = inkSpan(frame, 34, 44), bottom = inkSpan(frame, 4, 14);
    const auto ink = c.inkTop ? top : bottom;
    EXPECT_LT((c.inkTop ? bottom : top).second, 0) << "ink in the wrong half";
    ASSERT_GE(ink.second, 0);
    if (c.inkLeft) {
      EXPECT_LT(ink.second, 12);
    } else {
      EXPECT_GT(ink.first, 52);
    }
  }
}

TEST_F(LabelRendering, WrapsAtSpacesToItsWidth) {
  const engine::TextLayout oneLine = layoutOf(10);
  const engine::Size single = engine::FontLibrary::instance().measureText("word", oneLine);
  const engine::TextLayout narrow = layoutOf(10, {single.width * 2.5f, 0});
  const engine::Size wrapped = engine::FontLibrary::instance().measureText("word word word word", narrow);
  EXPECT_FLOAT_EQ(wrapped.width, single.width * 2.5f);
  EXPECT_FLOAT_EQ(wrapped.height, single.height * 2);
  const engine::Size lines = engine::FontLibrary::instance().measureText("a\nb\nc", oneLine);
  EXPECT_FLOAT_EQ(lines.height, single.height * 3);
}

// A line is as tall as what the game writes in it: capitals, digits, ascenders and descenders fill it without being
// cut, and "Gomo", a face whose line is three quarters of its size, stacks tightly.
TEST_F(LabelRendering, ALineHoldsItsTextsInkAndNoMore) {
  const std::string text = "Hbdfkl0123456789!?%gjpqy,";
  constexpr float kScale = 2;
  const struct {
    const char* font;
    float lineHeightPerPoint;
  } fonts[] = {{"Gomo", 0.75f}, {"Marker Felt", 1.0f}, {"Arial", 1.0f}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.font);
    engine::TextLayout layout = layoutOf(22);
    layout.fontName = font.font;
    const auto plain = engine::FontLibrary::instance().renderText(text, layout, kScale);
    ASSERT_TRUE(plain);
    const int lineRows = plain->height;
    EXPECT_NEAR(lineRows / kScale, 22 * font.lineHeightPerPoint, 1);
    // The line drawn at the top and at the bottom of a box three lines tall: its ink stays inside its own line.
    layout.dimensions = {plain->width / kScale, 3 * lineRows / kScale};
    int inkTop = -1, inkBottom = -1;
    for (const auto vertical : {engine::VerticalTextAlignment::Top, engine::VerticalTextAlignment::Bottom}) {
      layout.verticalAlignment = vertical;
      const auto image = engine::FontLibrary::instance().renderText(text, layout, kScale);
      ASSERT_TRUE(image);
      std::vector<int> rows;
      for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
          if (image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3] == 0) continue;
          rows.push_back(vertical == engine::VerticalTextAlignment::Top ? y : y - (image->height - lineRows));
          break;
        }
      }
      ASSERT_FALSE(rows.empty());
      EXPECT_GE(rows.front(), 0);
      EXPECT_LT(rows.back(), lineRows);
      inkTop = rows.front();
      inkBottom = rows.back();
    }
    // No more: the ink reaches within a tenth of the line of both of its edges.
    EXPECT_LT(inkTop, lineRows / 10);
    EXPECT_GT(inkBottom, lineRows - lineRows / 10);
  }
}

TEST_F(LabelRendering, FontWithoutAFileFallsBackWithOneLogLine) {
  testing_support::LogCapture log;
  auto first = engine::LabelTTF::create("A", "No Such Font", 12);
  auto second = engine::LabelTTF::create("B", "No Such Font", 12);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("No Such Font"));
  EXPECT_GT(first->contentSize().width, 0);
  EXPECT_GT(second->contentSize().width, 0);
}

}  // namespace
