#pragma once
// The bundle's string table "Strings/Localizable.strings": lines of "key" = "value"; in UTF-8.
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// The text for a key; the key itself when the table has no such key.
std::string localizedString(const std::string& key);

// Parses a string table; malformed lines are logged with their line number and skipped.
std::unordered_map<std::string, std::string> parseStringTable(std::string_view text);

}  // namespace platform
