#include "framework/menu/menu_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/log_capture.h"

namespace {

struct WordCase {
  const char* table;
  std::function<int(std::string_view)> read;
  std::string value;
  int expected;
  std::string errorLine;  // empty when the value must match silently
};

int boolCode(std::string_view value) { return menuBoolFromString(value) ? 1 : 0; }

TEST(MenuWordsTest, FirstEntryContainedInTheValueWinsElseFallbackWithItsLine) {
  const WordCase cases[] = {
      {"background", menuBackgroundTypeFromString, "mainmenu", 1, ""},
      {"background", menuBackgroundTypeFromString, "border", 2, ""},
      {"background", menuBackgroundTypeFromString, "imageborder", 2, ""},
      {"background", menuBackgroundTypeFromString, "image", 3, ""},
      {"background", menuBackgroundTypeFromString, "worldmap", 4, ""},
      {"background", menuBackgroundTypeFromString, "sky", 0, "#Error: No menu background type found for name: sky"},
      {"target", menuTargetTypeFromString, "submenu", 2, ""},
      {"target", menuTargetTypeFromString, "mainmenu", 1, ""},
      {"target", menuTargetTypeFromString, "closemenu", 1, ""},
      {"target", menuTargetTypeFromString, "startgame", 3, ""},
      {"target", menuTargetTypeFromString, "continuegame", 4, ""},
      {"target", menuTargetTypeFromString, "subwindow", 2, ""},
      {"target", menuTargetTypeFromString, "close", 5, ""},
      {"target", menuTargetTypeFromString, "startminigame", 6, ""},
      {"target", menuTargetTypeFromString, "Menu", 0, "#Error: No menu target type found for name: Menu"},
      {"device", deviceTypeFromString, "notiphoneshort", 5, ""},
      {"device", deviceTypeFromString, "iphoneshort", 2, ""},
      {"device", deviceTypeFromString, "notiphonetall", 6, ""},
      {"device", deviceTypeFromString, "notiphonelong", 6, ""},
      {"device", deviceTypeFromString, "iphonetall", 3, ""},
      {"device", deviceTypeFromString, "iphonelong", 3, ""},
      {"device", deviceTypeFromString, "ipad", 4, ""},
      {"device", deviceTypeFromString, "notipad", 4, ""},
      {"device", deviceTypeFromString, "any", 7, ""},
      {"device", deviceTypeFromString, "all", 7, ""},
      {"device", deviceTypeFromString, "small", 7, ""},
      {"device", deviceTypeFromString, "iphone", 1, ""},
      {"device", deviceTypeFromString, "tablet", 0, "#Error: No device type found for name: tablet"},
      {"bool", boolCode, "yes", 1, ""},
      {"bool", boolCode, "true", 1, ""},
      {"bool", boolCode, "no", 0, ""},
      {"bool", boolCode, "false", 0, ""},
      {"bool", boolCode, "none", 0, ""},
      {"bool", boolCode, "True", 0, "#Error: No boolean value found for name: True"},
      {"valign", verticalAlignmentFromString, "top", 0, ""},
      {"valign", verticalAlignmentFromString, "center", 1, ""},
      {"valign", verticalAlignmentFromString, "bottom", 2, ""},
      {"valign", verticalAlignmentFromString, "middle", 1, "#Error: No vertical text alignment found for name: middle"},
      {"align", textAlignmentFromString, "right", 2, ""},
      {"align", textAlignmentFromString, "center", 1, ""},
      {"align", textAlignmentFromString, "left", 0, ""},
      {"align", textAlignmentFromString, "Left", 1, "#Error: No text alignment found for name: Left"},
      {"linebreak", lineBreakModeFromString, "characterwrap", 1, ""},
      {"linebreak", lineBreakModeFromString, "clip", 2, ""},
      {"linebreak", lineBreakModeFromString, "headtruncation", 3, ""},
      {"linebreak", lineBreakModeFromString, "middletruncation", 5, ""},
      {"linebreak", lineBreakModeFromString, "tailtruncation", 4, ""},
      {"linebreak", lineBreakModeFromString, "wordwrap", 0, ""},
      {"linebreak", lineBreakModeFromString, "wrap", 0, "#Error: No line break mode found for name: wrap"},
      {"effect", textEffectFromString, "outline", 1, ""},
      {"effect", textEffectFromString, "stroke", 1, ""},
      {"effect", textEffectFromString, "shadow", 2, ""},
      {"effect", textEffectFromString, "none", 0, ""},
      {"effect", textEffectFromString, "glow", 0, "#Error: No text effect found for name: glow"},
      {"container", containerTypeFromString, "normal", 1, ""},
      {"container", containerTypeFromString, "horizontalresize", 4, ""},
      {"container", containerTypeFromString, "verticalresize", 5, ""},
      {"container", containerTypeFromString, "horizontal", 2, ""},
      {"container", containerTypeFromString, "vertical", 3, ""},
      {"container", containerTypeFromString, "grid", 0, "#Error: No element container type found for name: grid"},
      {"content", textContentFromString, "previousscore", 7, ""},
      {"content", textContentFromString, "previousmoney", 8, ""},
      {"content", textContentFromString, "previouspremium", 9, ""},
      {"content", textContentFromString, "previousmeters", 10, ""},
      {"content", textContentFromString, "previousxp", 11, ""},
      {"content", textContentFromString, "xp", 6, ""},
      {"content", textContentFromString, "highscore", 1, ""},
      {"content", textContentFromString, "money", 2, ""},
      {"content", textContentFromString, "premium", 3, ""},
      {"content", textContentFromString, "meters", 4, ""},
      {"content", textContentFromString, "level", 5, ""},
      {"content", textContentFromString, "customermessage", 12, ""},
      {"content", textContentFromString, "missiontext1", 13, ""},
      {"content", textContentFromString, "missiontext4", 16, ""},
      {"content", textContentFromString, "lives", 0, "#Error: No text content type found for name: lives"},
      {"scrolllist", scrollListContentFromString, "shopbuses", 1, ""},
      {"scrolllist", scrollListContentFromString, "minigames", 3, ""},
      {"scrolllist", scrollListContentFromString, "difficulties", 4, ""},
      {"scrolllist", scrollListContentFromString, "levels", 0, "#Error: No scroll list content type found for name: levels"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    EXPECT_EQ(c.read(c.value), c.expected) << c.table << " \"" << c.value << "\"";
    if (c.errorLine.empty()) {
      EXPECT_TRUE(log.lines().empty()) << c.table << " \"" << c.value << "\" logged";
    } else {
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.errorLine}) << c.table << " \"" << c.value << "\"";
    }
  }
}

}  // namespace
