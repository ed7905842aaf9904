#include "data/simple_xml_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/files.h"
#include "os/paths.h"

namespace {

// Writes every event as a short token: "S:name" (no attributes), "S:name{a=1,b=2}", "T:text", "E:name", "!:error".
class TraceDelegate : public data::SimpleXMLParserDelegate {
 public:
  // Tokens are joined by single spaces, so the table can spell out a whole run as one string.
  std::string trace;
  // Left empty, it never aborts.
  std::string abortAtElement;

  // Attributes are null for a tag with no blank after its name and an empty list for one with a
  // blank. The trace shows this as "S:a" against "S:a{}".
  void parserDidStartElement(data::SimpleXMLParser& parser, std::string_view name,
                             const data::XMLAttributes* attributes) override {
    std::string token = "S:" + std::string(name);
    if (attributes) {
      token += "{";
      bool first = true;
      for (const auto& attribute : *attributes) {
        token += (first ? "" : ",") + std::string(attribute.name) + "=" + std::string(attribute.value);
        first = false;
      }
      token += "}";
    }
    add(token);
    // Aborting from inside the start callback; the abort test shows that no further start or end
    // events follow.
    if (!abortAtElement.empty() && name == abortAtElement) parser.abortParsing();
  }
  void parserFoundCharacters(data::SimpleXMLParser&, std::string_view text) override { add("T:" + std::string(text)); }
  void parserDidEndElement(data::SimpleXMLParser&, std::string_view name) override { add("E:" + std::string(name)); }
  // An abort adds two tokens here: the abort itself, then the unclosed elements.
  void parserParseErrorOccurred(data::SimpleXMLParser&, const data::ParseError& error) override {
    add("!:" + error.description);
  }

 private:
  void add(const std::string& token) { trace += (trace.empty() ? "" : " ") + token; }
};

// name becomes the gtest parameter name, so it must be unique and made of identifier characters.
struct Case {
  const char* name;
  std::string_view input;
  bool result;
  const char* trace;
};

class ParserDialect : public testing::TestWithParam<Case> {};

TEST_P(ParserDialect, ReportsEventsAndErrors) {
  const Case& c = GetParam();
  // Built from the view's full length, so the embedded NUL in NulEndsTheText reaches the parser.
  auto parser = data::SimpleXMLParser::withText(std::string(c.input));
  TraceDelegate delegate;
  parser.setDelegate(&delegate);
  EXPECT_EQ(parser.parse(), c.result);
  EXPECT_EQ(delegate.trace, c.trace);
}

// Columns count from zero. In "<a x='1'>" the error is at column 5, the index of the single quote.
// "<a/>" reads its name as "a/", so nothing closes it. The standard <!-- --> comment is read as a
// tag with attributes and fails.
const Case kCases[] = {
    {"SelfClosingWithAttribute", R"(<a x="1" />)", true, "S:a{x=1} E:a"},
    {"SelfClosingRightAfterValue", R"(<a x="1"/>)", true, "S:a{x=1} E:a"},
    {"SelfClosingNeedsBlankAfterName", "<a/>", false, "S:a/ !:All elements were not closed"},
    {"SelfClosingWithBlank", "<a />", true, "S:a{} E:a"},
    {"NoBlankGivesNoAttributes", "<a></a>", true, "S:a E:a"},
    {"BlankGivesEmptyAttributes", "<a ></a>", true, "S:a{} E:a"},
    {"BlanksAroundEquals", "<a x = \"1\"\ny=\"2\"></a>", true, "S:a{x=1,y=2} E:a"},
    {"TwoWordsFormOneName", R"(<a b c="1"></a>)", true, "S:a{b c=1} E:a"},
    {"ValueTakenAsItStands", "<a x=\"&amp;<>\n\"></a>", true, "S:a{x=&amp;<>\n} E:a"},
    {"EmptyValue", R"(<a x=""></a>)", true, "S:a{x=} E:a"},
    {"SingleQuotes", "<a x='1'></a>", false, "!:Attribute value error at line 0, column 5"},
    {"RepeatedAttribute", R"(<a x="1" x="2"></a>)", false, "!:Non-unique attribute name x at line 0, column 10"},
    {"AttributeWithoutValue", "<a x></a>", false, "!:Attribute name error at line 0, column 4"},
    {"TabBeforeClose", "<a x=\"1\"\t></a>", false, "!:Attribute name error at line 0, column 9"},
    {"BlankAfterOpening", "< a></a>", false, "!:Element starts with empty character at line 0, column 1"},
    {"EndTagMismatch", "<a></b>", false, "S:a !:Element name mismatch at line 0, column 6"},
    {"BlankInEndTag", "<a></a >", false, "S:a !:Element name mismatch at line 0, column 7"},
    {"ExtraSlash", R"(<a x="1" / >)", false, "!:Extra / character inside element tag at line 0, column 9"},
    {"LinesAndColumnsFromZero", "<a>\n  <b x='1'></b></a>", false, "S:a !:Attribute value error at line 1, column 7"},
    {"OwnComment", "<a><-- a note --></a>", true, "S:a E:a"},
    {"ShortestComment", "<a><----></a>", true, "S:a E:a"},
    {"UnclosedComment", "<a><--></a>", false, "S:a !:All elements were not closed"},
    {"DashesInsideComment", "<-- a -- b -->", false, "!:Syntax error inside comment at line 0, column 6"},
    {"StandardComment", "<!-- x -->", false, "!:Attribute name error at line 0, column 9"},
    {"Declaration", R"(<?xml version="1.0"?>)", false, "!:Attribute name error at line 0, column 20"},
    {"TextTrimmedInnerSpacesKept", "<a>  two  words  </a>", true, "S:a T:two  words E:a"},
    {"TextLineByLine", "<a>one\n  two</a>", true, "S:a T:one T:two E:a"},
    {"CarriageReturnKept", "<a>hi\r\n</a>", true, "S:a T:hi\r E:a"},
    {"OneByteTextAtStartLost", "x<a></a>", true, "S:a E:a"},
    {"TextAfterLastTagLost", "<a></a>tail", true, "S:a E:a"},
    {"EmptyName", "<></>", true, "S: E:"},
    {"Unclosed", "<a><b></b>", false, "S:a S:b E:b !:All elements were not closed"},
    {"EmptyDocument", "", true, ""},
    {"NulEndsTheText", std::string_view("<a></a>\0<b>", 11), true, "S:a E:a"},
};

// Names each instance after its case, e.g. Table/ParserDialect.ReportsEventsAndErrors/EmptyName.
INSTANTIATE_TEST_SUITE_P(Table, ParserDialect, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The s suffix on the literals with embedded NULs keeps the bytes after the first NUL in the
// std::string; a plain literal would stop there. Parsing stops at the first NUL, so nul_in_value
// cuts the c tag short, while nul_after_root loses only the trailing <b>.
TEST(SimpleXMLParser, ReadsAFileUpToItsFirstNulAndRefusesWhatItCannotRead) {
  const auto folder = os::Paths::dataDir() / "parser";
  using namespace std::string_literals;
  struct FileCase {
    const char* file;
    std::string bytes;  // written as the file, unless empty (the folder case makes a folder of that name)
    bool result;
    const char* trace;
  } cases[] = {
      {"good.xml", "<data>\n<a x=\"1\" />\n</data>\n", true, "S:data S:a{x=1} E:a E:data"},
      {"missing.xml", "", false, "!:cannot read the file: No such file or directory"},
      {"folder.xml", "", false, "!:cannot read the file: not a regular file"},
      {"utf8.xml", "<data>\n<a x=\"caf\xC3\xA9\" />\n</data>\n", false,
       "!:Not 7-bit ASCII text: byte 0xC3 at line 1, column 9"},
      // A crash during a write can leave a zero-filled tail: what stands before it is reported, and the document
      // fails only because its elements were left open.
      {"zero_tail.xml", "<data>\n<a x=\"1\" />\n<b>two</b>\n\0\0\0\0"s, false,
       "S:data S:a{x=1} E:a S:b T:two E:b !:All elements were not closed"},
      {"nul_in_value.xml", "<data>\n<a x=\"1\" />\n<c y=\"a\0b\" />\n</data>\n"s, false,
       "S:data S:a{x=1} E:a !:All elements were not closed"},
      {"nul_after_root.xml", "<data>\n<a x=\"1\" />\n</data>\n\0\0<b>"s, true, "S:data S:a{x=1} E:a E:data"},
  };
  for (const auto& c : cases) {
    // The folder case makes a directory under the file's name, so the read fails on a path that
    // exists.
    if (std::string_view(c.file) == "folder.xml") {
      std::filesystem::create_directories(folder / c.file);
    } else if (!c.bytes.empty()) {
      ASSERT_TRUE(os::writeFileAtomically(folder / c.file, c.bytes));
    }
    // Built from a path, so the file is read only when parse runs and read errors come back
    // through the delegate.
    data::SimpleXMLParser parser(folder / c.file);
    TraceDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_EQ(parser.parse(), c.result) << c.file;
    EXPECT_EQ(delegate.trace, c.trace) << c.file;
  }
}

// The second call returns false and reports only the error, without replaying any events.
TEST(SimpleXMLParser, ParsesItsDocumentOnce) {
  auto parser = data::SimpleXMLParser::withText("<a></a>");
  TraceDelegate delegate;
  parser.setDelegate(&delegate);
  EXPECT_TRUE(parser.parse());
  EXPECT_FALSE(parser.parse());
  EXPECT_EQ(delegate.trace, "S:a E:a !:Document already parsed");
}

// The abort comes at b's start, so b never ends and c never starts.
TEST(SimpleXMLParser, AbortStopsBeforeTheNextByte) {
  auto parser = data::SimpleXMLParser::withText("<a><b></b><c></c></a>");
  TraceDelegate delegate;
  delegate.abortAtElement = "b";
  parser.setDelegate(&delegate);
  EXPECT_FALSE(parser.parse());
  EXPECT_EQ(delegate.trace, "S:a S:b !:User aborted parsing !:All elements were not closed");
  // The kept error has the domain syntax, even though the abort was asked for from the delegate.
  ASSERT_TRUE(parser.parserError());
  EXPECT_EQ(parser.parserError()->domain, "syntax");
}

}  // namespace
