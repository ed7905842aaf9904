#pragma once
// The order in which the lists show their entries' names.
#include <compare>
#include <string_view>

namespace framework::widgets {

// Orders two UTF-8 texts as a reader expects, ignoring case: "Éclair" before "Zebra", "apple" the same as "APPLE".
// Latin letters (ASCII, Latin-1 and Latin Extended-A) compare by their plain letters first and by their accents
// only when those are equal, so "Eclair" < "éclair" < "ezra"; "æ", "œ", "ß", "þ" and "ĳ" count as two letters.
// Other characters compare by their code, after the Latin letters; bytes that are not UTF-8 compare as they are.
// The order is the same on every machine: it does not depend on the locale the game runs in.
std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

}  // namespace framework::widgets
