/*
 * Tests layOutTextBox, which turns tagged text into positioned word and image pieces, against
 * fixed metrics so every width is a simple product. Each case builds a style from its box,
 * alignments and anchor, lays out the text, and compares every piece's kind, content, position and
 * scale, plus colour for words. Square-bracket tags change colour or insert images and show
 * nothing themselves. Words wrap onto 20-point lines that go down in negative y. A second test
 * counts measure calls to pin down that each word is measured only once.
 */
#include "framework/menu/text_box_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A monospace font of 10 points per byte and 20-point lines, and one image frame 16 points wide.
const framework::menu::TextBoxMetrics kMetrics{[](const std::string& text) {
                                                 // Width grows with the byte count, and every line is
                                                 // 20 high whatever the text.
                                                 return engine::Size{10.f * text.size(), 20};
                                               },
                                               [](const std::string& name) -> std::optional<float> {
                                                 // Only star.png is a known frame; any other name
                                                 // reads as missing.
                                                 if (name == "star.png") return 16.f;
                                                 return std::nullopt;
                                               }};

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};

// One piece as the layout must produce it; the defaults describe a plain, white, unscaled word.
struct Expected {
  std::string content;
  // The top line sits at y 0, and each further line is 20 lower.
  engine::Point position;
  engine::Color3B color = kWhite;
  float scale = 1;
  framework::menu::TextBoxPiece::Kind kind = framework::menu::TextBoxPiece::Kind::word;
};

// Left-aligned from x 0 (anchor 0), white, not centred vertically, unless a case says otherwise.
struct LayoutCase {
  // Shown through SCOPED_TRACE when anything in the case fails.
  const char* what;
  std::string text;
  std::vector<Expected> pieces;
  engine::Size box{200, 100};
  // 0 is left, 1 is centre and 2 is right; other numbers leave lines where they fall.
  int align = 0;
  // 0 is top and 1 is centred.
  int valign = 0;
  // Aligned lines shift left by anchorX times the box width, as the centred cases show.
  float anchorX = 0;
};

TEST(TextBoxLayoutTest, WordsTagsAndLines) {
  using Kind = framework::menu::TextBoxPiece::Kind;
  // Centring Hi in a 200 box with anchor 0.5 gives (200-20)/2-100 = -10. After the image, ab
  // starts at 16+4+2 = 22, while scale 2 leaves it at 16. In a 55 box, aa and bb need 60, so bb
  // starts line two. In the centred 50 box each line measures 20 with its trailing blank left out,
  // giving 15-25 = -10, yet a text ending in a blank centres 30 wide at -15.
  const LayoutCase cases[] = {
      {"a single word centred on the box's position", "Hi", {{"Hi", {-10, -10}}}, {200, 100}, 1, 1, 0.5f},
      {"words keep their trailing blank", "ab cd", {{"ab ", {0, 0}}, {"cd", {30, 0}}}},
      {"two blanks make a label of one blank", "a  b", {{"a ", {0, 0}}, {" ", {20, 0}}, {"b", {30, 0}}}},
      {"[ ends a word; after a blank there is no empty word",
       "ab[x]cd ef [y]gh",
       {{"ab", {0, 0}}, {"cd ", {20, 0}}, {"ef ", {50, 0}}, {"gh", {80, 0}}}},
      {"other tags show nothing", "[b]bold[/b] [size=3]x", {{"bold", {0, 0}}, {" ", {40, 0}}, {"x", {50, 0}}}},
      {"colour on and off",
       "a [color=ff0000]b c[/color] d",
       {{"a ", {0, 0}}, {"b ", {20, 0}, kRed}, {"c", {40, 0}, kRed}, {" ", {50, 0}}, {"d", {60, 0}}}},
      {"a colour of other than six hex digits is white", "[color=ff0000][color=#ff0000]x", {{"x", {0, 0}, kWhite}}},
      {"image with offsets and extra width",
       "[img=star.png;x=4;y=3;width=2]ab",
       {{"star.png", {4, 3}, kWhite, 1, Kind::image}, {"ab", {22, 0}}}},
      {"image scale leaves its advance",
       "[img=star.png;scale=2]ab",
       {{"star.png", {0, 0}, kWhite, 2, Kind::image}, {"ab", {16, 0}}}},
      {"a missing frame's parameters go to the next word",
       "[img=none.png;x=4;y=3;width=2;scale=2]ab cd",
       {{"ab ", {4, 3}, kWhite, 2}, {"cd", {36, 0}}}},
      {"an unknown image parameter spoils the image", "[img=star.png;bad=1]ab", {{"ab", {0, 0}}}},
      {"] outside a tag drops the word read so far", "abc]de fg", {{"de ", {0, 0}}, {"fg", {30, 0}}}},
      {"a line feed stays inside its word", "a\nb c", {{"a\nb ", {0, 0}}, {"c", {40, 0}}}},
      {"lines break before the word that does not fit",
       "aa bb cc",
       {{"aa ", {0, 0}}, {"bb ", {0, -20}}, {"cc", {30, -20}}},
       {55, 100}},
      {"a word wider than the box starts on the second line", "abcdefgh", {{"abcdefgh", {0, -20}}}, {50, 100}},
      {"a wide word inside the text leaves the first line empty",
       "abcdefgh ij",
       {{"abcdefgh ", {0, -20}}, {"ij", {0, -40}}},
       {50, 100}},
      {"nothing when the line height exceeds the box", "ab", {}, {200, 19}},
      {"a full box ends the text", "aa bb cc dd ee", {{"aa ", {0, 0}}, {"bb ", {0, -20}}, {"cc ", {0, -40}}}, {50, 40}},
      {"a last word that wraps onto the last line is kept",
       "aa bb cc",
       {{"aa ", {0, 0}}, {"bb ", {0, -20}}, {"cc", {0, -40}}},
       {50, 40}},
      {"centred lines around the anchor", "aa bb", {{"aa ", {-10, 0}}, {"bb", {-10, -20}}}, {50, 100}, 1, 0, 0.5f},
      {"right-aligned lines", "ab cd", {{"ab ", {150, 0}}, {"cd", {180, 0}}}, {200, 100}, 2},
      {"vertical centring of two lines", "aa bb", {{"aa ", {0, 0}}, {"bb", {0, -20}}}, {50, 100}, 0, 1},
      {"a text ending in a tag aligns like one ending in its word",
       "ab[b]",
       {{"ab", {-10, 0}}},
       {200, 100},
       1,
       0,
       0.5f},
      {"a text ending in a blank aligns its last line too", "ab ", {{"ab ", {-15, 0}}}, {200, 100}, 1, 0, 0.5f},
      {"an unknown alignment leaves lines where they fall",
       "ab cd",
       {{"ab ", {0, 0}}, {"cd", {30, 0}}},
       {200, 100},
       7,
       0,
       0.5f},
  };
  for (const auto& c : cases) {
    // Names the failing case in every message from this iteration.
    SCOPED_TRACE(c.what);
    framework::menu::TextBoxStyle style;
    style.box = c.box;
    style.horizontalAlignment = c.align;
    style.verticalAlignment = c.valign;
    style.anchorX = c.anchorX;
    const auto pieces = framework::menu::layOutTextBox(c.text, style, kMetrics);
    // ASSERT ends the whole test on a count mismatch, before the loop below indexes past the
    // shorter list.
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE(c.pieces[i].content);
      EXPECT_EQ(pieces[i].kind, c.pieces[i].kind);
      EXPECT_EQ(pieces[i].content, c.pieces[i].content);
      EXPECT_FLOAT_EQ(pieces[i].position.x, c.pieces[i].position.x);
      EXPECT_FLOAT_EQ(pieces[i].position.y, c.pieces[i].position.y);
      // Colour is compared only for words; an image piece's colour is not checked.
      if (pieces[i].kind == framework::menu::TextBoxPiece::Kind::word) {
        EXPECT_EQ(pieces[i].color, c.pieces[i].color);
      }
      EXPECT_FLOAT_EQ(pieces[i].scale, c.pieces[i].scale);
    }
  }
}

TEST(TextBoxLayoutTest, MeasuresEachWordOnce) {
  std::vector<std::string> measured;
  // Records every text it is asked to measure while giving the same widths as kMetrics.
  framework::menu::TextBoxMetrics counting{[&](const std::string& text) {
                                             measured.push_back(text);
                                             return engine::Size{10.f * text.size(), 20};
                                           },
                                           kMetrics.imageWidth};
  framework::menu::TextBoxStyle style;
  style.box = {200, 100};
  framework::menu::layOutTextBox("one two [color=ff0000]three", style, counting);
  // The blank is measured first, then each word once with its trailing blank; the colour tag adds
  // no measure call.
  EXPECT_EQ(measured, (std::vector<std::string>{" ", "one ", "two ", "three"}));
}

}  // namespace
