// The outlined labels: when they redraw, what their baked image looks like, and how they keep their size.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render_fixture.h"
#include "nodes/double_stroked_label.h"
#include "nodes/outlined_image_cache.h"
#include "nodes/stroked_label.h"

namespace {

using engine::Color3B;
using engine::Color4B;

class OutlinedLabels : public render_testing::RenderTest {};

// The distinct colours met along a row of the frame, each run of one colour counted once; pixels near none of
// the candidates (anti-aliased edges) are skipped.
std::vector<Color4B> runsAlongRow(const render_testing::Frame& frame, float y, const std::vector<Color4B>& palette) {
  std::vector<Color4B> runs;
  for (float x = 0; x < render_testing::RenderTest::kWidth; x += 0.25f) {
    const Color4B pixel = frame.at(x, y);
    for (const Color4B& candidate : palette) {
      if (!render_testing::nearColor(pixel, candidate, 40)) continue;
      if (runs.empty() || !(runs.back() == candidate)) runs.push_back(candidate);
      break;
    }
  }
  return runs;
}

// Label position 32,24 with its image centred on it puts row 24 across the middle of the "I". A
// blue clear colour, a red outline of 3 and text left at its own colour give background, outline,
// text, outline, background going left to right.
TEST_F(OutlinedLabels, OneOutlineSurroundsTheTextColour) {
  auto label = nodes::StrokedLabel::labelWithString("I", "Gomo", 24, 3, {255, 0, 0});
  label->setPosition(32, 24);
  const Color4B background{0, 0, 255, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
  const auto frame = drawFrame(label, {0, 0, 1, 1});
  // The text is expected to show white, though no text colour is set on this label.
  const std::vector<Color4B> expected = {background, red, white, red, background};
  EXPECT_EQ(runsAlongRow(frame, 24, {background, red, white}), expected);
}

TEST_F(OutlinedLabels, TwoOutlinesNestAroundTheTextColour) {
  // The inner outline is 1.5 in green and the outer one is 4 in black, so the runs nest black,
  // green, white, green, black.
  auto label = nodes::DoubleStrokedLabel::labelWithString("I", "Gomo", 24, 1.5f, {0, 255, 0}, 4, {0, 0, 0});
  label->setTextColor({255, 255, 255});
  // The text changes to "I " so that a redraw happens; only a redraw picks up the colour set just
  // above.
  label->setString("I ", 1.5f, {0, 255, 0}, 4, {0, 0, 0});
  label->setPosition(32, 24);
  const Color4B background{0, 0, 255, 255}, black{0, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
  const auto frame = drawFrame(label, {0, 0, 1, 1});
  const std::vector<Color4B> expected = {background, black, green, white, green, black, background};
  EXPECT_EQ(runsAlongRow(frame, 24, {background, black, green, white}), expected);
}

TEST_F(OutlinedLabels, ImageGrowsByTheOutlineOnEachSideAndStaysUpright) {
  // The unoutlined size of the same text and font, against which every outlined size below is
  // measured.
  const engine::Size plain = engine::LabelTTF::create("Ag", "Gomo", 14)->contentSize();
  // Sizes are truncated to whole points, as the render texture's are.
  for (int outline : {1, 3}) {
    auto label = nodes::StrokedLabel::labelWithString("Ag", "Gomo", 14, outline, {0, 0, 0});
    // For example, a plain width of 20.6 with outline 3 gives floor(26.6), which is 26.
    EXPECT_EQ(label->contentSize(),
              engine::Size(std::floor(plain.width + 2 * outline), std::floor(plain.height + 2 * outline)))
        << outline;
  }
  auto doubled = nodes::DoubleStrokedLabel::labelWithString("Ag", "Gomo", 14, 1, {255, 255, 255}, 2.5f, {0, 0, 0});
  // Only the outer outline counts: 2 × 2.5 = 5 is added, and the inner outline of 1 adds nothing.
  EXPECT_EQ(doubled->contentSize(), engine::Size(std::floor(plain.width + 5), std::floor(plain.height + 5)));
  // Foretold without drawing, the size is the one the redraw with that outer outline then gives.
  for (float outer : {3.5f, 4.0f, 0.75f}) {
    // sizeWithOuterOutline must give its answer without baking, so the redraw count stays put
    // across the call.
    const int redraws = doubled->redrawCount();
    const engine::Size foretold = doubled->sizeWithOuterOutline(outer);
    EXPECT_EQ(doubled->redrawCount(), redraws);
    // The inner outline and colours stay the same and only the outer outline changes, so this
    // redraw gives the size that was foretold.
    doubled->setString("Ag", 1, {255, 255, 255}, outer, {0, 0, 0});
    EXPECT_EQ(doubled->contentSize(), foretold) << outer;
  }

  // Upright: the glyph "T" has its bar at the top of the image.
  auto label = nodes::StrokedLabel::labelWithString("T", "Gomo", 24, 1, {0, 0, 0});
  label->setPosition(32, 24);
  const auto frame = drawFrame(label, {0, 0, 1, 1});
  // The image spans contentSize around y 24, half above and half below.
  const float top = 24 + label->contentSize().height / 2, bottom = 24 - label->contentSize().height / 2;
  auto whiteRun = [&](float y) {
    int count = 0;
    // Counts the samples with a bright green channel between x 16 and x 48. The white text
    // qualifies and the black outline and background do not.
    for (float x = 16; x < 48; x += 0.5f) count += frame.at(x, y).g > 200;
    return count;
  };
  float barY = 0;
  int widest = 0;
  for (float y = bottom; y < top; y += 0.5f) {
    // Only a strictly wider row replaces the best so far, so on a tie the lowest row wins.
    if (whiteRun(y) > widest) widest = whiteRun(y), barY = y;
  }
  EXPECT_GT(barY, 24) << "the widest white row is in the lower half: the image is upside down";
}

TEST_F(OutlinedLabels, StrokedLabelRedrawsOnlyOnChange) {
  auto label = nodes::StrokedLabel::labelWithString("12", "Gomo", 20, 2, {0, 0, 0});
  // The first bake happens inside labelWithString.
  EXPECT_EQ(label->redrawCount(), 1);
  // Each step is checked against the count just before it, so the steps build on one another in
  // order.
  const struct {
    const char* what;
    std::string text;
    int outlineSize;
    Color3B outlineColor;
    bool redraws;
  } steps[] = {
      {"same text and outline", "12", 2, {0, 0, 0}, false},
      {"outline colour only", "12", 2, {0, 0, 1}, true},
      {"outline size only", "12", 3, {0, 0, 1}, true},
      {"text only", "13", 3, {0, 0, 1}, true},
      {"all the same again", "13", 3, {0, 0, 1}, false},
      {"a text of the same length and sum of characters", "31", 3, {0, 0, 1}, true},
  };
  for (const auto& step : steps) {
    const int before = label->redrawCount();
    label->setString(step.text, step.outlineSize, step.outlineColor);
    EXPECT_EQ(label->redrawCount() - before, step.redraws ? 1 : 0) << step.what;
    EXPECT_EQ(label->string(), step.text) << step.what;
  }
}

TEST_F(OutlinedLabels, NoOutlineShowsThePlainTextWithoutRendering) {
  // With an outline of 0 there is no bake, so the label has the same size as a plain one.
  auto label = nodes::StrokedLabel::labelWithString("7", "Gomo", 20, 0, {0, 0, 0});
  EXPECT_EQ(label->redrawCount(), 0);
  EXPECT_FALSE(label->flipY());
  EXPECT_EQ(label->contentSize(), engine::LabelTTF::create("7", "Gomo", 20)->contentSize());
}

TEST_F(OutlinedLabels, PlainTextFromTheEngineSettersIsRedrawnByTheNextOutlineCall) {
  auto label = nodes::StrokedLabel::labelWithString("Go", "Gomo", 20, 2, {0, 0, 0});
  const engine::Size outlined = label->contentSize();
  // Calling the engine's font-size setter directly shows plain text. Its height stays under the
  // outlined height plus 2, which rules out a fresh outline.
  label->setFontSize(22);  // the engine's setter: plain text, shown upright
  EXPECT_FALSE(label->flipY());
  EXPECT_LT(label->contentSize().height, outlined.height + 2);
  const int before = label->redrawCount();
  // The text and outline are the same as before, but the plain text from the setter forces a bake,
  // which shows with flipY set again.
  label->setString("Go", 2, {0, 0, 0});  // same text and outline as before
  EXPECT_EQ(label->redrawCount(), before + 1);
  EXPECT_TRUE(label->flipY());

  auto cheer = nodes::DoubleStrokedLabel::labelWithString("Wow", "Gomo", 27, 0.5f, {255, 255, 255}, 3, {0, 0, 0});
  cheer->setFontSize(28);
  const int cheerBefore = cheer->redrawCount();
  cheer->setString("Wow", 0.5f, {255, 255, 255}, 3, {0, 0, 0});
  EXPECT_EQ(cheer->redrawCount(), cheerBefore + 1);
  // The bake keeps the font size given by the setter rather than the one from creation.
  EXPECT_EQ(cheer->textImage()->fontSize(), 28);
}

TEST_F(OutlinedLabels, TextColourWaitsForTheNextRedraw) {
  auto label = nodes::DoubleStrokedLabel::labelWithString("5", "Gomo", 20, 1, {255, 255, 255}, 3, {0, 0, 0});
  EXPECT_EQ(label->redrawCount(), 1);
  label->setTextColor({242, 92, 82});
  // Only the text colour differs from the last bake, and that alone does not redraw.
  label->setString("5", 1, {255, 255, 255}, 3, {0, 0, 0});
  EXPECT_EQ(label->redrawCount(), 1);
  label->setString("6", 1, {255, 255, 255}, 3, {0, 0, 0});
  EXPECT_EQ(label->redrawCount(), 2);
  EXPECT_EQ(label->textColor(), Color3B(242, 92, 82));
  // A change of the outer outline alone, from 3 to 2.5, is enough to redraw.
  label->setString("6", 1, {255, 255, 255}, 2.5f, {0, 0, 0});
  EXPECT_EQ(label->redrawCount(), 3);
}

TEST_F(OutlinedLabels, StampingRestoresTheStampsSettings) {
  auto stamp = engine::LabelTTF::create("x", "Gomo", 12);
  stamp->setPosition(5, 6);
  stamp->setAnchorPoint({0, 1});
  stamp->setVisible(false);
  stamp->setColor({10, 20, 30});
  stamp->setBlendFunc(engine::BlendFunc::additive());
  // createStroke works directly on the stamp: it moves and recolours it for the bake, then puts
  // back each setting checked below.
  const auto image = nodes::StrokedLabel::createStroke(*stamp, 2, {0, 0, 0});
  ASSERT_TRUE(image);
  // The returned image sits at the centre of the stamp's own content size.
  EXPECT_EQ(image->position(), engine::Vec2(stamp->contentSize().width / 2, stamp->contentSize().height / 2));
  EXPECT_EQ(stamp->position(), engine::Vec2(5, 6));
  EXPECT_EQ(stamp->anchorPoint(), engine::Vec2(0, 1));
  EXPECT_FALSE(stamp->isVisible());
  EXPECT_EQ(stamp->color(), Color3B(10, 20, 30));
  EXPECT_EQ(stamp->blendFunc(), engine::BlendFunc::additive());
}

TEST_F(OutlinedLabels, EmptyTextWithAnOutlineIsAnEmptyImageOfTheOutlinesSize) {
  // Empty text has no glyph size, so the image is just the outline on each side: 2 × 3 = 6 in both
  // directions.
  auto label = nodes::StrokedLabel::labelWithString("", "Gomo", 30, 3, {0, 0, 0});
  EXPECT_EQ(label->contentSize(), engine::Size(6, 6));
  auto bare = nodes::StrokedLabel::labelWithString("", "Gomo", 30, 0, {0, 0, 0});
  EXPECT_EQ(bare->contentSize(), engine::Size(0, 0));
  bare->setString("", 0, {0, 0, 1});  // an image of no size is no render texture, and no crash
  EXPECT_EQ(bare->contentSize(), engine::Size(0, 0));
}

// What a two-outline bake depends on: a number as the score screen writes it, unless a field says otherwise.
struct Bake {
  // Each field is one input to the bake. A change list below sets a single field, and the defaults
  // fill in the rest.
  const char* what = "the number";
  std::string text = "42";
  float fontSize = 20;
  Color3B textColor{252, 72, 76};
  float inner = 1;
  Color3B innerColor{255, 255, 255};
  float outer = 3;
  Color3B outerColor{0, 0, 0};
  // A plain function pointer, so the captureless lambdas below convert to it. It may change the
  // text image before the bake.
  void (*stamp)(engine::LabelTTF& stamp) = nullptr;
};

std::shared_ptr<nodes::DoubleStrokedLabel> baked(const Bake& bake) {
  // Builds the label step by step so that the stamp callback can act on the text image before
  // anything is baked.
  auto label = std::make_shared<nodes::DoubleStrokedLabel>(bake.text, "Gomo", bake.fontSize);
  label->setTextImage(engine::LabelTTF::create(bake.text, "Gomo", bake.fontSize));
  if (bake.stamp) bake.stamp(*label->textImage());
  label->setTextColor(bake.textColor);
  // The only bake of this label happens here, after the stamp, the colour and the text are all in
  // place.
  label->setString(bake.text, bake.inner, bake.innerColor, bake.outer, bake.outerColor);
  return label;
}

TEST_F(OutlinedLabels, ABakeEqualToALetGoImageTakesItBackAndAnyDifferenceBakesAnew) {
  nodes::OutlinedImageCache& cache = nodes::OutlinedImageCache::instance();
  // Emptied first, so images let go of by earlier tests cannot be handed out here.
  cache.clear();
  auto first = baked({});
  const auto image = first->displayFrame();
  const engine::Size size = first->contentSize();
  // One label at a time shows an image: an equal label beside it bakes its own.
  EXPECT_NE(baked({})->displayFrame(), image);
  // Let go of, by a label that went away or by one that baked another image, it is taken back.
  first.reset();
  // With first gone, its image is taken back. Counting that as one redraw looks the same as a
  // fresh bake.
  auto again = baked({});
  EXPECT_EQ(again->displayFrame(), image);
  EXPECT_EQ(again->contentSize(), size);
  EXPECT_TRUE(again->flipY());
  EXPECT_EQ(again->redrawCount(), 1);
  // Baking "43" lets go of the "42" image, which the next equal bake takes back.
  again->setString("43", 1, {255, 255, 255}, 3, {0, 0, 0});
  EXPECT_EQ(baked({})->displayFrame(), image);

  // Each entry differs from the default in exactly one field, named by what.
  const Bake changes[] = {
      {.what = "text", .text = "43"},
      {.what = "font size", .fontSize = 21},
      {.what = "text colour", .textColor = {245, 205, 83}},
      {.what = "inner outline", .inner = 1.5f},
      {.what = "inner colour", .innerColor = {255, 255, 0}},
      {.what = "outer outline", .outer = 4},
      {.what = "outer colour", .outerColor = {0, 0, 9}},
      {.what = "stamp's scale", .stamp = [](engine::LabelTTF& s) { s.setScale(1.5f); }},
      {.what = "stamp's rotation", .stamp = [](engine::LabelTTF& s) { s.setRotation(10); }},
      {.what = "stamp's opacity", .stamp = [](engine::LabelTTF& s) { s.setOpacity(128); }},
      {.what = "stamp's filtering", .stamp = [](engine::LabelTTF& s) { s.setAliasTexParameters(); }},
      {.what = "stamp with a child",
       .stamp = [](engine::LabelTTF& s) { s.addChild(engine::LabelTTF::create("!", "Gomo", 9)); }},
  };
  for (const Bake& change : changes) {
    cache.clear();
    // The default label is dropped at the end of this statement, so its image is waiting to be
    // taken back, yet the changed bake must not get it.
    const auto letGo = baked({})->displayFrame();
    EXPECT_NE(baked(change)->displayFrame(), letGo) << change.what;
  }
}

TEST_F(OutlinedLabels, OnlyTheLatestImagesLetGoOfAreKept) {
  nodes::OutlinedImageCache& cache = nodes::OutlinedImageCache::instance();
  cache.clear();
  const Bake oldest{.text = "0"}, next{.text = "1"};
  const auto oldestImage = baked(oldest)->displayFrame();
  const auto nextImage = baked(next)->displayFrame();
  // Each label is dropped as soon as it is made, so the cache fills with let-go images up to
  // kCapacity, oldest "0" first.
  for (size_t i = 2; i < nodes::OutlinedImageCache::kCapacity; ++i) baked({.text = std::to_string(i)});
  EXPECT_EQ(cache.size(), nodes::OutlinedImageCache::kCapacity);
  // The oldest is taken back and let go of again, so the one after it is now the first to go.
  EXPECT_EQ(baked(oldest)->displayFrame(), oldestImage);
  // Taking back "0" made it the most recent again, so this new image pushes out "1".
  baked({.text = "one more"});
  EXPECT_EQ(cache.size(), nodes::OutlinedImageCache::kCapacity);
  EXPECT_EQ(baked(oldest)->displayFrame(), oldestImage);
  // The image for "1" was pushed out, so an equal bake makes a new one.
  EXPECT_NE(baked(next)->displayFrame(), nextImage);
}

}  // namespace
