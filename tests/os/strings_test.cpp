/*
 * Checks the string table parser: lines of "key" = "value"; with C-style comments and escapes, and
 * malformed lines logged with their line number and skipped. It also checks that localizedString
 * answers the key itself when no table holds it. Garbage inside a real fixture file must cost at
 * most two log lines, however many lines it spoils.
 */
#include <gtest/gtest.h>

#include "os/files.h"
#include "os/localized_strings.h"
#include "support/log_capture.h"

TEST(StringTable, ParsesEntriesCommentsAndEscapes) {
  const char* text =
      "/* header */\n"
      "\"loading_screen\" = \"Loading\";\n"
      "// a comment\n"
      "\"quoted\" = \"say \\\"hi\\\"\\nnext\";\n"
      "\"unicode\"=\"Ninja \xe2\x98\x85\";";
  // Comments are dropped and spaces around = are optional, so three entries remain; the last line
  // needs no trailing newline.
  auto table = os::parseStringTable(text);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table["loading_screen"], "Loading");
  EXPECT_EQ(table["quoted"], "say \"hi\"\nnext");
  EXPECT_EQ(table["unicode"], "Ninja \xe2\x98\x85");
}

TEST(StringTable, MalformedLinesAreLoggedAndSkipped) {
  testing_support::LogCapture log;
  auto table = os::parseStringTable("\"a\" = \"1\";\n\"broken\" \"2\";\n\"b\" = \"3\";\n\"open = ");
  EXPECT_EQ(table["a"], "1");
  EXPECT_EQ(table["b"], "3");
  EXPECT_FALSE(table.count("broken"));
  EXPECT_TRUE(log.contains("line 2"));
}

TEST(StringTable, MissingKeyShowsTheKey) {
  EXPECT_EQ(os::localizedString("no_such_key_anywhere"), "no_such_key_anywhere");
}

TEST(StringTable, GarbageIsNamedOnceWithItsFileAndCounted) {
  // The bundle's table with bytes of garbage between its first and last entries.
  const std::string file = std::string(ZORPA_TEST_FIXTURES) + "/garbage.strings";
  const auto text = os::readFile(file);
  ASSERT_TRUE(text);
  testing_support::LogCapture log;
  auto table = os::parseStringTable(*text, file);
  EXPECT_EQ(table["loading_screen"], "Loading");
  EXPECT_EQ(table["leaderboard_empty"], "No scores yet");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
  // Only the first malformed line is named with its number; every later one is folded into a
  // single count.
  EXPECT_EQ(lines[0], "#Error: string table line 7 is malformed (" + file + ")");
  EXPECT_EQ(lines[1].rfind("#Error: string table: ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" more malformed lines skipped (" + file + ")"), std::string::npos) << lines[1];
}
