/*
 * Turns attribute words of the menu descriptions into enum codes by substring search over small
 * ordered tables, logging and falling back when nothing matches. Every public converter is a thin
 * call to firstMatch with its own table, fallback and log subject, except the boolean one, which
 * defers to the record-file rule. Because matching is by containment and the first entry in table
 * order wins, an entry whose word contains another's word must come first. Reordering entries
 * changes results even when no entry is added.
 */
#include "framework/menu/menu_words.h"

#include <initializer_list>

#include "data/loader_rule.h"
#include "framework/menu/menu_model.h"
#include "os/log.h"

namespace framework::menu {

namespace {

// The words are string literals, so the views stay valid for the whole run.
struct Word {
  std::string_view word;
  int code;
};

// `subject` completes the log line "#Error: No <subject> found for name: <value>".
int firstMatch(std::string_view value, std::initializer_list<Word> table, int fallback, const char* subject) {
  // Entries are tried in table order, not by where the word sits in the value: "imageborder"
  // matches "border" before "image" and gives 2.
  for (const Word& entry : table) {
    if (value.find(entry.word) != std::string_view::npos) return entry.code;
  }
  // `%.*s` with an explicit length is used because a string_view need not be null-terminated. An
  // empty value contains none of the words, so it is logged and gets the fallback.
  os::logf("#Error: No %s found for name: %.*s", subject, static_cast<int>(value.size()), value.data());
  return fallback;
}

}  // namespace

int menuBackgroundTypeFromString(std::string_view value) {
  // "iMage" or "Image" matches nothing, because the search is case-sensitive, so it is logged and
  // gives MenuBackgroundTypeNone.
  return firstMatch(value,
                    {{"mainmenu", MenuBackgroundTypeMainMenu},
                     {"border", MenuBackgroundTypeBorder},
                     {"image", MenuBackgroundTypeImage},
                     {"worldmap", MenuBackgroundTypeWorldMap}},
                    MenuBackgroundTypeNone, "menu background type");
}

int menuTargetTypeFromString(std::string_view value) {
  // "submenu" precedes "menu" because it contains it; if the order were swapped, "submenu" would
  // give 1. "subwindow" is a second word for the same sub-menu code.
  return firstMatch(value,
                    {{"submenu", MenuTargetTypeSubMenu},
                     {"menu", MenuTargetTypeMenu},
                     {"startgame", MenuTargetTypeStartGame},
                     {"continuegame", MenuTargetTypeContinueGame},
                     {"subwindow", MenuTargetTypeSubMenu},
                     {"close", MenuTargetTypeClose},
                     {"startminigame", MenuTargetTypeStartMinigame}},
                    MenuTargetTypeNone, "menu target type");
}

device::DeviceType deviceTypeFromString(std::string_view value) {
  // Each "not…" word precedes the word it contains, and "iphone" comes last because most other
  // phone words contain it. "iphonetall" also contains "all", so it must stay above the "all"
  // entry. For example, "iphonelong" skips "notiphonelong" and gives DeviceTypeTallPhone.
  const int code = firstMatch(value,
                              {{"notiphoneshort", device::DeviceTypeNotShortPhone},
                               {"iphoneshort", device::DeviceTypeShortPhone},
                               {"notiphonetall", device::DeviceTypeNotTallPhone},
                               {"notiphonelong", device::DeviceTypeNotTallPhone},
                               {"iphonetall", device::DeviceTypeTallPhone},
                               {"iphonelong", device::DeviceTypeTallPhone},
                               {"ipad", device::DeviceTypeTablet},
                               {"any", device::DeviceTypeAnyDevice},
                               {"all", device::DeviceTypeAnyDevice},
                               {"iphone", device::DeviceTypePhone}},
                              device::DeviceTypeNone, "device type");
  // Every code in this table and the fallback are DeviceType enumerators, so the cast yields one
  // of them.
  return static_cast<device::DeviceType>(code);
}

// The same words, order and message as the record files' booleans.
bool menuBoolFromString(std::string_view value) { return data::LoaderRule::boolFromString(value); }

int verticalAlignmentFromString(std::string_view value) {
  // The fallback is centre (1), not top (0), so a misspelt value is centred and logged.
  return firstMatch(
      value,
      {{"top", MenuTextVAlignmentTop}, {"center", MenuTextVAlignmentCenter}, {"bottom", MenuTextVAlignmentBottom}},
      MenuTextVAlignmentCenter, "vertical text alignment");
}

int textAlignmentFromString(std::string_view value) {
  // As with vertical alignment, an unknown value gives centre, not the enum's zero value, left.
  return firstMatch(
      value,
      {{"right", MenuTextHAlignmentRight}, {"center", MenuTextHAlignmentCenter}, {"left", MenuTextHAlignmentLeft}},
      MenuTextHAlignmentCenter, "text alignment");
}

int lineBreakModeFromString(std::string_view value) {
  // The fallback equals the "wordwrap" code, so an unknown word lays out like word wrap; the only
  // difference is the log line.
  return firstMatch(value,
                    {{"characterwrap", MenuLineBreakModeCharacterWrap},
                     {"clip", MenuLineBreakModeClip},
                     {"headtruncation", MenuLineBreakModeHeadTruncation},
                     {"middletruncation", MenuLineBreakModeMiddleTruncation},
                     {"tailtruncation", MenuLineBreakModeTailTruncation},
                     {"wordwrap", MenuLineBreakModeWordWrap}},
                    MenuLineBreakModeWordWrap, "line break mode");
}

int textEffectFromString(std::string_view value) {
  // "stroke" is another word for outline. Both "none" and an unknown word give 0, but only the
  // unknown word is logged.
  return firstMatch(value,
                    {{"outline", MenuTextEffectOutline},
                     {"stroke", MenuTextEffectOutline},
                     {"shadow", MenuTextEffectShadow},
                     {"none", MenuTextEffectNone}},
                    MenuTextEffectNone, "text effect");
}

int containerTypeFromString(std::string_view value) {
  // Each "…resize" word precedes the word it contains. The fallback is None (0), unlike
  // MenuContainer's default of Normal, so an unknown word leaves a container typed None.
  return firstMatch(value,
                    {{"normal", MenuContainerTypeNormal},
                     {"horizontalresize", MenuContainerTypeHorizontalResize},
                     {"verticalresize", MenuContainerTypeVerticalResize},
                     {"horizontal", MenuContainerTypeHorizontal},
                     {"vertical", MenuContainerTypeVertical}},
                    MenuContainerTypeNone, "element container type");
}

int textContentFromString(std::string_view value) {
  // Each "previous…" word precedes the shorter word it contains, for example "previousxp" before
  // "xp". Containment also means "missiontext10" matches "missiontext1" and gives 13.
  return firstMatch(value,
                    {{"previousscore", MenuTextContentPreviousScore},
                     {"previousmoney", MenuTextContentPreviousMoney},
                     {"previouspremium", MenuTextContentPreviousPremium},
                     {"previousmeters", MenuTextContentPreviousMeters},
                     {"previousxp", MenuTextContentPreviousXP},
                     {"xp", MenuTextContentXP},
                     {"score", MenuTextContentScore},
                     {"money", MenuTextContentMoney},
                     {"premium", MenuTextContentPremium},
                     {"meters", MenuTextContentMeters},
                     {"level", MenuTextContentLevel},
                     {"customermessage", MenuTextContentCustomerMessage},
                     {"missiontext1", MenuTextContentMissionText1},
                     {"missiontext2", MenuTextContentMissionText2},
                     {"missiontext3", MenuTextContentMissionText3},
                     {"missiontext4", MenuTextContentMissionText4}},
                    MenuTextContentFixed, "text content type");
}

int scrollListContentFromString(std::string_view value) {
  // "minigames" gives 3, because the enum leaves 2 unused.
  return firstMatch(value,
                    {{"shopbuses", MenuScrollListContentShopBuses},
                     {"minigames", MenuScrollListContentMinigames},
                     {"difficulties", MenuScrollListContentDifficulties}},
                    MenuScrollListContentNone, "scroll list content type");
}

}  // namespace framework::menu
