/*
 * Checks the string-to-value readers for menu words in one table-driven test. Each row names a
 * table for failure messages, calls a reader on one value and compares the integer it returns. A
 * row with an empty error line must log nothing. Any other row must log exactly that one line,
 * which is how a fallback is told apart from a real match that gives the same number. Readers
 * returning a bool are brought to int through an adapter so all rows share one shape, and each row
 * gets its own log capture.
 */
#include "framework/menu/menu_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/log_capture.h"

namespace {

// One row: the reader to call, the text to read, the number it must give, and the single log line
// a fallback must write.
struct WordCase {
  // Only a label printed with failures; it does not choose the reader.
  const char* table;
  // Holds any reader whose result converts to int, so enum readers and the bool adapter fit the
  // same column.
  std::function<int(std::string_view)> read;
  std::string value;
  // For fallback rows this is the fallback value, which differs by table: 1 for vertical and
  // horizontal alignment, 0 for the rest shown here.
  int expected;
  std::string errorLine;  // empty when the value must match silently
};

// Maps the bool reader onto 1 and 0 so it fits the int column; a failed read shows up as 0
// together with its log line.
int boolCode(std::string_view value) { return framework::menu::menuBoolFromString(value) ? 1 : 0; }

// Entries are tried in order and the first one found inside the value wins, so order decides the
// result wherever one listed word contains another.
TEST(MenuWordsTest, FirstEntryContainedInTheValueWinsElseFallbackWithItsLine) {
  // Rows that pin down the order: imageborder gives 2 like border, not 3 like image; closemenu
  // gives 1 like mainmenu, not 5 like close; horizontalresize gives 4, not horizontal's 2;
  // previousxp gives 11, not xp's 6; small, which contains all, gives 7. Matching is
  // case-sensitive, since Menu, True and Left all fall back. A fallback that equals a real entry,
  // such as middle giving 1 or wrap giving 0, is told apart only by its log line.
  const WordCase cases[] = {
      {"background", framework::menu::menuBackgroundTypeFromString, "mainmenu", 1, ""},
      {"background", framework::menu::menuBackgroundTypeFromString, "border", 2, ""},
      {"background", framework::menu::menuBackgroundTypeFromString, "imageborder", 2, ""},
      {"background", framework::menu::menuBackgroundTypeFromString, "image", 3, ""},
      {"background", framework::menu::menuBackgroundTypeFromString, "worldmap", 4, ""},
      {"background", framework::menu::menuBackgroundTypeFromString, "sky", 0,
       "#Error: No menu background type found for name: sky"},
      {"target", framework::menu::menuTargetTypeFromString, "submenu", 2, ""},
      {"target", framework::menu::menuTargetTypeFromString, "mainmenu", 1, ""},
      {"target", framework::menu::menuTargetTypeFromString, "closemenu", 1, ""},
      {"target", framework::menu::menuTargetTypeFromString, "startgame", 3, ""},
      {"target", framework::menu::menuTargetTypeFromString, "continuegame", 4, ""},
      {"target", framework::menu::menuTargetTypeFromString, "subwindow", 2, ""},
      {"target", framework::menu::menuTargetTypeFromString, "close", 5, ""},
      {"target", framework::menu::menuTargetTypeFromString, "startminigame", 6, ""},
      {"target", framework::menu::menuTargetTypeFromString, "Menu", 0,
       "#Error: No menu target type found for name: Menu"},
      {"device", framework::menu::deviceTypeFromString, "notiphoneshort", 5, ""},
      {"device", framework::menu::deviceTypeFromString, "iphoneshort", 2, ""},
      {"device", framework::menu::deviceTypeFromString, "notiphonetall", 6, ""},
      {"device", framework::menu::deviceTypeFromString, "notiphonelong", 6, ""},
      {"device", framework::menu::deviceTypeFromString, "iphonetall", 3, ""},
      {"device", framework::menu::deviceTypeFromString, "iphonelong", 3, ""},
      {"device", framework::menu::deviceTypeFromString, "ipad", 4, ""},
      {"device", framework::menu::deviceTypeFromString, "notipad", 4, ""},
      {"device", framework::menu::deviceTypeFromString, "any", 7, ""},
      {"device", framework::menu::deviceTypeFromString, "all", 7, ""},
      {"device", framework::menu::deviceTypeFromString, "small", 7, ""},
      {"device", framework::menu::deviceTypeFromString, "iphone", 1, ""},
      {"device", framework::menu::deviceTypeFromString, "tablet", 0, "#Error: No device type found for name: tablet"},
      {"bool", boolCode, "yes", 1, ""},
      {"bool", boolCode, "true", 1, ""},
      {"bool", boolCode, "no", 0, ""},
      {"bool", boolCode, "false", 0, ""},
      {"bool", boolCode, "none", 0, ""},
      {"bool", boolCode, "True", 0, "#Error: No boolean value found for name: True"},
      {"valign", framework::menu::verticalAlignmentFromString, "top", 0, ""},
      {"valign", framework::menu::verticalAlignmentFromString, "center", 1, ""},
      {"valign", framework::menu::verticalAlignmentFromString, "bottom", 2, ""},
      {"valign", framework::menu::verticalAlignmentFromString, "middle", 1,
       "#Error: No vertical text alignment found for name: middle"},
      {"align", framework::menu::textAlignmentFromString, "right", 2, ""},
      {"align", framework::menu::textAlignmentFromString, "center", 1, ""},
      {"align", framework::menu::textAlignmentFromString, "left", 0, ""},
      {"align", framework::menu::textAlignmentFromString, "Left", 1, "#Error: No text alignment found for name: Left"},
      {"linebreak", framework::menu::lineBreakModeFromString, "characterwrap", 1, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "clip", 2, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "headtruncation", 3, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "middletruncation", 5, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "tailtruncation", 4, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "wordwrap", 0, ""},
      {"linebreak", framework::menu::lineBreakModeFromString, "wrap", 0,
       "#Error: No line break mode found for name: wrap"},
      {"effect", framework::menu::textEffectFromString, "outline", 1, ""},
      {"effect", framework::menu::textEffectFromString, "stroke", 1, ""},
      {"effect", framework::menu::textEffectFromString, "shadow", 2, ""},
      {"effect", framework::menu::textEffectFromString, "none", 0, ""},
      {"effect", framework::menu::textEffectFromString, "glow", 0, "#Error: No text effect found for name: glow"},
      {"container", framework::menu::containerTypeFromString, "normal", 1, ""},
      {"container", framework::menu::containerTypeFromString, "horizontalresize", 4, ""},
      {"container", framework::menu::containerTypeFromString, "verticalresize", 5, ""},
      {"container", framework::menu::containerTypeFromString, "horizontal", 2, ""},
      {"container", framework::menu::containerTypeFromString, "vertical", 3, ""},
      {"container", framework::menu::containerTypeFromString, "grid", 0,
       "#Error: No element container type found for name: grid"},
      {"content", framework::menu::textContentFromString, "previousscore", 7, ""},
      {"content", framework::menu::textContentFromString, "previousmoney", 8, ""},
      {"content", framework::menu::textContentFromString, "previouspremium", 9, ""},
      {"content", framework::menu::textContentFromString, "previousmeters", 10, ""},
      {"content", framework::menu::textContentFromString, "previousxp", 11, ""},
      {"content", framework::menu::textContentFromString, "xp", 6, ""},
      {"content", framework::menu::textContentFromString, "highscore", 1, ""},
      {"content", framework::menu::textContentFromString, "money", 2, ""},
      {"content", framework::menu::textContentFromString, "premium", 3, ""},
      {"content", framework::menu::textContentFromString, "meters", 4, ""},
      {"content", framework::menu::textContentFromString, "level", 5, ""},
      {"content", framework::menu::textContentFromString, "customermessage", 12, ""},
      {"content", framework::menu::textContentFromString, "missiontext1", 13, ""},
      {"content", framework::menu::textContentFromString, "missiontext4", 16, ""},
      {"content", framework::menu::textContentFromString, "lives", 0,
       "#Error: No text content type found for name: lives"},
      {"scrolllist", framework::menu::scrollListContentFromString, "shopbuses", 1, ""},
      {"scrolllist", framework::menu::scrollListContentFromString, "minigames", 3, ""},
      {"scrolllist", framework::menu::scrollListContentFromString, "difficulties", 4, ""},
      {"scrolllist", framework::menu::scrollListContentFromString, "levels", 0,
       "#Error: No scroll list content type found for name: levels"},
  };
  // EXPECT is used throughout, so one failing row does not stop the later rows from being checked.
  for (const auto& c : cases) {
    // Created inside the loop so each row captures only the lines its own read writes.
    testing_support::LogCapture log;
    // The table name and quoted value are streamed so a failure message shows which row broke.
    EXPECT_EQ(c.read(c.value), c.expected) << c.table << " \"" << c.value << "\"";
    // An empty error line means a silent match, so a match that logs anything fails here.
    if (c.errorLine.empty()) {
      EXPECT_TRUE(log.lines().empty()) << c.table << " \"" << c.value << "\" logged";
    } else {
      // Compares the whole list, so a second log line or a changed wording also fails.
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.errorLine}) << c.table << " \"" << c.value << "\"";
    }
  }
}

}  // namespace
