#pragma once
// The bundle's string table "Strings/Localizable.strings": lines of "key" = "value"; in UTF-8.
#include <string>
#include <string_view>
#include <unordered_map>

namespace os {

// The text for a key; the key itself when the table has no such key.
std::string localizedString(const std::string& key);

// Parses a string table; malformed lines are skipped, the first logged with its line number and the table's name
// (when given), the others counted in one more line.
std::unordered_map<std::string, std::string> parseStringTable(std::string_view text, const std::string& name = {});

}  // namespace os
