#pragma once
// The word tables of the menu descriptions: each maps an attribute value to a code. An entry matches when its
// word occurs anywhere in the value (case-sensitive); entries are tried in their order and the first match
// wins, so "notiphoneshort" is 5 and not 2, and "mainmenu" is a menu target (1). A value that matches no entry
// is logged ("#Error: No ... found for name: <value>") and gives the table's fallback code.
#include <string_view>

#include "device/gui_manager.h"

namespace framework::menu {

int menuBackgroundTypeFromString(std::string_view value);         // MenuBackgroundType, fallback 0
int menuTargetTypeFromString(std::string_view value);             // MenuTargetType, fallback 0
device::DeviceType deviceTypeFromString(std::string_view value);  // fallback DeviceTypeNone
bool menuBoolFromString(std::string_view value);                  // "yes"/"true" or "no"/"false", fallback NO
int verticalAlignmentFromString(std::string_view value);          // MenuTextVAlignment, fallback 1 (centre)
int textAlignmentFromString(std::string_view value);              // MenuTextHAlignment, fallback 1 (centre)
int lineBreakModeFromString(std::string_view value);              // MenuLineBreakMode, fallback 0
int textEffectFromString(std::string_view value);                 // MenuTextEffect, fallback 0
int containerTypeFromString(std::string_view value);              // MenuContainerType, fallback 0
int textContentFromString(std::string_view value);                // MenuTextContent, fallback 0
int scrollListContentFromString(std::string_view value);          // MenuScrollListContent, fallback 0

}  // namespace framework::menu
