#include "framework/widgets/localized_compare.h"

#include <string>

namespace framework::widgets {

namespace {

// The accented Latin letters of U+00C0 to U+017F, grouped by the plain letters they sort with. The lower and upper
// case rows pair up by position, and the position orders the accents within the group; a letter without a case
// partner stands in both rows.
struct LetterGroup {
  std::string_view plain;
  std::u32string_view lower, upper;
};

constexpr LetterGroup kAccentedLetters[] = {
    {"a", U"àáâãäåāăą", U"ÀÁÂÃÄÅĀĂĄ"},
    {"ae", U"æ", U"Æ"},
    {"c", U"çćĉċč", U"ÇĆĈĊČ"},
    {"d", U"ðďđ", U"ÐĎĐ"},
    {"e", U"èéêëēĕėęě", U"ÈÉÊËĒĔĖĘĚ"},
    {"g", U"ĝğġģ", U"ĜĞĠĢ"},
    {"h", U"ĥħ", U"ĤĦ"},
    {"i", U"ìíîïĩīĭįıİ", U"ÌÍÎÏĨĪĬĮıİ"},
    {"ij", U"ĳ", U"Ĳ"},
    {"j", U"ĵ", U"Ĵ"},
    {"k", U"ķĸ", U"Ķĸ"},
    {"l", U"ĺļľŀł", U"ĹĻĽĿŁ"},
    {"n", U"ñńņňŉŋ", U"ÑŃŅŇŉŊ"},
    {"o", U"òóôõöøōŏő", U"ÒÓÔÕÖØŌŎŐ"},
    {"oe", U"œ", U"Œ"},
    {"r", U"ŕŗř", U"ŔŖŘ"},
    {"s", U"śŝşšſ", U"ŚŜŞŠſ"},
    {"ss", U"ß", U"ß"},
    {"t", U"ţťŧ", U"ŢŤŦ"},
    {"th", U"þ", U"Þ"},
    {"u", U"ùúûüũūŭůűų", U"ÙÚÛÜŨŪŬŮŰŲ"},
    {"w", U"ŵ", U"Ŵ"},
    {"y", U"ýÿŷ", U"ÝŸŶ"},
    {"z", U"źżž", U"ŹŻŽ"},
};

constexpr bool rowsPairUp() {
  for (const auto& group : kAccentedLetters) {
    if (group.lower.size() != group.upper.size()) return false;
  }
  return true;
}
static_assert(rowsPairUp());

// A text's sort key: its letters in plain lower case, then the accent of each character (0 for none). Comparing
// the letters first makes accents count only between texts of the same letters.
struct SortKey {
  std::string letters;
  std::string accents;
  auto operator<=>(const SortKey&) const = default;
};

const LetterGroup* accentedLetter(char32_t code, char& accent) {
  for (const auto& group : kAccentedLetters) {
    size_t at = group.lower.find(code);
    if (at == std::u32string_view::npos) at = group.upper.find(code);
    if (at == std::u32string_view::npos) continue;
    accent = static_cast<char>(at + 1);
    return &group;
  }
  return nullptr;
}

SortKey sortKey(std::string_view text) {
  SortKey key;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // All the accented letters are two-byte sequences; every other byte stands for itself, which keeps code order
    // for valid UTF-8 and takes any byte sequence.
    if ((byte & 0xe0) == 0xc0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) {
      const char32_t code = (byte & 0x1fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3fu);
      char accent = 0;
      if (const LetterGroup* group = accentedLetter(code, accent)) {
        key.letters += group->plain;
        key.accents += accent;
        i += 2;
        continue;
      }
    }
    key.letters += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : text[i];
    key.accents += '\0';
    ++i;
  }
  return key;
}

}  // namespace

std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
  return sortKey(a) <=> sortKey(b);
}

}  // namespace framework::widgets
