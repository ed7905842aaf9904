#pragma once
// The game's own reader for its record files. It accepts a small dialect, not XML: elements with double-quoted
// attributes, self-closing elements, text and its own comment form "<-- ... -->". There is no declaration, no
// processing instruction, no entity, no character reference and no CDATA; nothing is ever translated. Only the
// space and the line feed are blanks. Text is reported line by line, each piece without its leading and trailing
// blanks.
//
// Events go synchronously, in document order, to a delegate. Every name, value and text handed to it is a view into
// the parser's own copy of the file, valid as long as the parser lives.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// A failure: read error, syntax error or abort. Syntax errors carry the line and column (from 0) in their text.
struct ParseError {
  std::string domain;
  int code = 1;
  std::string description;
};

// The attributes of one start tag, in document order. The parser reuses one instance for every element.
class XMLAttributes {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view value;
  };

  bool empty() const { return attributes_.empty(); }
  size_t size() const { return attributes_.size(); }
  std::vector<Attribute>::const_iterator begin() const { return attributes_.begin(); }
  std::vector<Attribute>::const_iterator end() const { return attributes_.end(); }
  // The value of the named attribute, or nothing.
  std::optional<std::string_view> valueFor(std::string_view name) const;

 private:
  friend class SimpleXMLParser;
  std::vector<Attribute> attributes_;
};

class SimpleXMLParser;

class SimpleXMLParserDelegate {
 public:
  virtual ~SimpleXMLParserDelegate() = default;
  // An element opens. `attributes` is null when the tag's ">" follows its name directly, else the (possibly empty)
  // attributes of the tag.
  virtual void parserDidStartElement(SimpleXMLParser& parser, std::string_view elementName,
                                     const XMLAttributes* attributes) = 0;
  virtual void parserFoundCharacters(SimpleXMLParser& parser, std::string_view characters) = 0;
  virtual void parserDidEndElement(SimpleXMLParser& parser, std::string_view elementName) = 0;
  virtual void parserParseErrorOccurred(SimpleXMLParser& parser, const ParseError& error) = 0;
};

class SimpleXMLParser {
 public:
  // Reads the whole file. A file that cannot be read ("cannot read the file: <reason>") or that is not 7-bit ASCII
  // text ("Not 7-bit ASCII text: byte 0xNN at line L, column C") leaves the parser with that error, which parse()
  // reports before any event. The texts do not name the file: the caller knows it. The text ends at its first NUL:
  // parse() reports what stands before it, then fails with "All elements were not closed" when an element is still
  // open.
  explicit SimpleXMLParser(const std::filesystem::path& fileURL);
  // A parser over text already in memory (tests, tools, benchmarks). The text is taken as it is; a NUL ends it.
  static SimpleXMLParser withText(std::string text);

  SimpleXMLParser(SimpleXMLParser&&) = default;
  SimpleXMLParser& operator=(SimpleXMLParser&&) = default;

  SimpleXMLParserDelegate* delegate() const { return _delegate; }
  void setDelegate(SimpleXMLParserDelegate* delegate) { _delegate = delegate; }

  // Runs the whole document. True when it was read to its end without error and every element was closed. A parser
  // parses its document once; a second call fails.
  bool parse();
  // Stops the parse before the next byte and reports "User aborted parsing" at once.
  void abortParsing();
  const std::optional<ParseError>& parserError() const { return _parseError; }

  // Line and column (from 0) of the byte being handled; for messages about the current event.
  struct Position {
    int line = 0;
    int column = 0;
  };
  Position currentPosition() const { return positionOf(position_); }

 private:
  SimpleXMLParser() = default;

  static constexpr size_t kNoPosition = 0xFFFFFF;

  // One step of the byte loop: what the current state does with the byte at `i`. It returns the position of the
  // next byte to handle, or nothing after a syntax error (already reported).
  using Step = std::optional<size_t>;
  using State = Step (SimpleXMLParser::*)(size_t i);

  // Once per parse: false (with the error reported) for a second parse or a file that could not be read.
  bool readyToParse();
  // At the end of the text: every element must have been closed.
  bool finishDocument();

  // The states, each named by where the byte stands.
  Step betweenTags(size_t i);
  Step inText(size_t i);
  Step inElementName(size_t i);
  Step insideStartTag(size_t i);
  Step inAttributeName(size_t i);
  Step afterEquals(size_t i);
  Step inAttributeValue(size_t i);
  Step inEndTagName(size_t i);
  Step inComment(size_t i);

  // The "<" at `i` opens a comment, an end tag or a start tag.
  Step openTag(size_t i);
  // The "/" at `i` ends a start tag as an empty element.
  Step closeEmptyElement(size_t i);
  // The "=" at `i` ends an attribute name.
  Step endAttributeName(size_t i);

  std::string_view stringFrom(size_t start, size_t end) const;
  size_t findPreviousNonSpaceFrom(size_t position) const;
  void sendText(size_t start, size_t end);
  void addElementToStack(std::string_view name, const XMLAttributes* attributes);
  bool removeElementFromStack(std::string_view name);
  Position positionOf(size_t index) const;
  // Records the error and tells the delegate.
  void fail(ParseError error);
  // A syntax error at the byte `at`: the message, then its line and column.
  void failSyntax(const std::string& message, size_t at);

  SimpleXMLParserDelegate* _delegate = nullptr;
  bool _aborted = false;
  bool parsed_ = false;
  std::optional<ParseError> _parseError;
  std::unique_ptr<const std::string> _data;  // held apart, so views stay valid when the parser moves
  std::vector<std::string_view> _elementStack;
  State _state = &SimpleXMLParser::betweenTags;
  size_t tokenStart_ = 0;  // the first byte of the name, value or text being read
  std::string_view elementName_;
  std::string_view attributeName_;
  XMLAttributes attributes_;
  size_t position_ = 0;
  // Where positionOf last counted to: the next byte to count, lines so far, the last line feed (-1: none).
  struct LineCursor {
    size_t index = 0;
    int line = 0;
    long lineFeed = -1;
  };
  mutable LineCursor lineCursor_;
};

}  // namespace data
