// The bundle's texts: every string key the game looks up has an English text, and the bundled fonts can draw
// every character of those texts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>

#include "os/bundle.h"
#include "os/files.h"
#include "os/localized_strings.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

std::unordered_map<std::string, std::string> shippedStringTable() {
  auto path = os::Bundle::pathFor("Strings/Localizable.strings");
  auto text = path ? os::readFile(*path) : std::nullopt;
  return text ? os::parseStringTable(*text) : std::unordered_map<std::string, std::string>{};
}

// The keys of the fixture list and every literal key passed to localizedString() in the game's sources.
std::set<std::string> keysTheGameUses() {
  std::set<std::string> keys;
  std::ifstream fixture(std::string(ZORPA_TEST_FIXTURES) + "/string_keys.txt");
  for (std::string line; std::getline(fixture, line);) {
    if (!line.empty() && line[0] != '#') keys.insert(line);
  }
  const std::regex lookup(R"(localizedString\(\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZORPA_SOURCE_DIR) / "src")) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    auto text = os::readFile(entry.path());
    if (!text) continue;
    for (std::sregex_iterator it(text->begin(), text->end(), lookup), end; it != end; ++it) keys.insert((*it)[1]);
  }
  return keys;
}

TEST(BundleStrings, TheTableParsesCleanlyAndHasATextForEveryKeyTheGameUses) {
  std::unordered_map<std::string, std::string> table;
  {
    testing_support::LogCapture log;
    table = shippedStringTable();
    EXPECT_TRUE(log.lines().empty()) << "malformed line: " << log.lines().front();
  }
  const std::set<std::string> keys = keysTheGameUses();
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    auto it = table.find(key);
    ASSERT_TRUE(it != table.end()) << "no text for \"" << key << "\"";
    EXPECT_FALSE(it->second.empty()) << "empty text for \"" << key << "\"";
  }
}

TEST(BundleStrings, EachCheerTierHasItsOwnText) {
  // The cheer label redraws only when its text changes, so two tiers with the same words would show stale sizes.
  const auto table = shippedStringTable();
  std::set<std::string> cheers;
  for (const char* key : {"cheer_01", "cheer_02", "cheer_03", "cheer_04"}) {
    auto it = table.find(key);
    ASSERT_TRUE(it != table.end()) << key;
    cheers.insert(it->second);
  }
  EXPECT_EQ(cheers.size(), 4u);
}

// Unicode code points of a UTF-8 text (invalid bytes count as U+FFFD, which no game font should need).
std::set<char32_t> codePointsOf(const std::string& text) {
  std::set<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      points.insert(0xFFFD);
      ++i;
      continue;
    }
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.insert(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

TEST(BundleFonts, EveryBundledFontLoadsAndDrawsAsciiAndEveryStringTableText) {
  std::set<char32_t> needed;
  for (char32_t c = 0x20; c < 0x7F; ++c) needed.insert(c);  // data texts (tips, medals, achievements) are ASCII
  for (const auto& [key, value] : shippedStringTable()) {
    for (char32_t c : codePointsOf(value)) needed.insert(c);
  }
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* file : {"Fonts/Gomo.ttf", "Fonts/MarkerFelt.ttf", "Fonts/Sans.ttf"}) {
    SCOPED_TRACE(file);
    auto path = os::Bundle::pathFor(file);
    ASSERT_TRUE(path.has_value()) << "not copied into the bundle";
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, path->c_str(), 0, &face), 0) << "not a font FreeType can read";
    for (char32_t c : needed) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "no glyph for U+" << std::hex << +c;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace
