#include "data/simple_xml_parser.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "os/files.h"

namespace {

// Bytes at which a state stops skipping ahead; NUL, the end of the text, always stops.
using StopTable = std::array<bool, 256>;

constexpr StopTable stopsAt(std::string_view bytes) {
  StopTable table{};
  table[0] = true;
  for (char c : bytes) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr StopTable kNonBlank = [] {
  StopTable table{};
  table.fill(true);
  table[' '] = false;
  table['\n'] = false;
  return table;
}();
constexpr StopTable kTextStops = stopsAt("<\n");
constexpr StopTable kElementNameStops = stopsAt(" \n>");
constexpr StopTable kAttributeNameStops = stopsAt("=/<>");
constexpr StopTable kQuote = stopsAt("\"");
constexpr StopTable kGreaterThan = stopsAt(">");
constexpr StopTable kDash = stopsAt("-");

// The first position from `i` on whose byte stops the table.
size_t skipTo(const char* d, size_t i, const StopTable& stops) {
  while (!stops[static_cast<unsigned char>(d[i])]) ++i;
  return i;
}

bool isBlank(char c) { return c == ' ' || c == '\n'; }

// The position of the first byte that is not 7-bit ASCII text (above 0x7F, or NUL), or nothing.
std::optional<size_t> firstNonTextByte(std::string_view text) {
  auto it = std::find_if(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte == 0 || byte > 0x7F;
  });
  if (it == text.end()) return std::nullopt;
  return static_cast<size_t>(it - text.begin());
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

}  // namespace

std::optional<std::string_view> XMLAttributes::valueFor(std::string_view name) const {
  for (const auto& attribute : attributes_) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

SimpleXMLParser::SimpleXMLParser(const std::filesystem::path& fileURL) {
  auto bytes = platform::readFile(fileURL);
  if (!bytes) {
    parseError_ = ParseError{"file", 1, "Could not read file " + fileURL.string()};
    return;
  }
  data_ = std::make_unique<const std::string>(std::move(*bytes));
  if (auto bad = firstNonTextByte(*data_)) {
    Position at = positionOf(*bad);
    parseError_ = ParseError{"file", 1,
                             format("Not 7-bit ASCII text: byte 0x%02X at line %d, column %d of %s",
                                    static_cast<unsigned char>((*data_)[*bad]), at.line, at.column,
                                    fileURL.string().c_str())};
    data_.reset();
  }
}

SimpleXMLParser SimpleXMLParser::withText(std::string text) {
  SimpleXMLParser parser;
  parser.data_ = std::make_unique<const std::string>(std::move(text));
  return parser;
}

std::string_view SimpleXMLParser::stringFrom(size_t start, size_t end) const {
  return std::string_view(*data_).substr(start, end + 1 - start);
}

size_t SimpleXMLParser::findPreviousNonSpaceFrom(size_t position) const {
  if (position < 2) return kNoPosition;
  const char* d = data_->c_str();
  for (size_t j = position; j-- > 0;) {
    if (!isBlank(d[j])) return j;
  }
  return kNoPosition;
}

void SimpleXMLParser::sendText(size_t start, size_t end) {
  if (delegate_) delegate_->parserFoundCharacters(*this, stringFrom(start, end));
}

void SimpleXMLParser::addElementToStack(std::string_view name, const XMLAttributes* attributes) {
  elementStack_.push_back(name);
  if (delegate_) delegate_->parserDidStartElement(*this, name, attributes);
}

bool SimpleXMLParser::removeElementFromStack(std::string_view name) {
  if (elementStack_.empty() || elementStack_.back() != name) return false;
  elementStack_.pop_back();
  if (delegate_) delegate_->parserDidEndElement(*this, name);
  return true;
}

SimpleXMLParser::Position SimpleXMLParser::positionOf(size_t index) const {
  // Counted only when asked (errors and diagnostics), so the byte loop carries no line bookkeeping; the count goes
  // on from the last position asked for, so asking at every event stays linear.
  if (!data_) return {};
  index = std::min(index, data_->size());
  if (index + 1 < lineCursor_.index) lineCursor_ = {};
  const char* d = data_->c_str();
  for (size_t j = lineCursor_.index; j <= index && j < data_->size(); ++j) {
    if (d[j] == '\n') {
      ++lineCursor_.line;
      lineCursor_.lineFeed = static_cast<long>(j);
    }
  }
  lineCursor_.index = index + 1;
  return {lineCursor_.line, static_cast<int>(static_cast<long>(index) - lineCursor_.lineFeed) - 1};
}

void SimpleXMLParser::fail(ParseError error) {
  parseError_ = std::move(error);
  if (delegate_) delegate_->parserParseErrorOccurred(*this, *parseError_);
}

void SimpleXMLParser::failSyntax(const char* message, size_t at) {
  Position p = positionOf(at);
  fail(ParseError{"syntax", 1, format(message, p.line, p.column)});
}

void SimpleXMLParser::abortParsing() {
  aborted_ = true;
  fail(ParseError{"syntax", 1, "User aborted parsing"});
}

size_t SimpleXMLParser::openTag(size_t i, size_t& start) {
  const char* d = data_->c_str();
  if (d[i + 1] == '-' && d[i + 2] == '-') {
    state_ = Comment;
    return 2;
  }
  if (d[i + 1] == '/') {
    state_ = EndTagName;
    start = i + 2;
    return 1;
  }
  state_ = ElementName;
  start = i + 1;
  return 0;
}

bool SimpleXMLParser::parse() {
  if (parsed_) {
    fail(ParseError{"data", 1, "Document already parsed"});
    return false;
  }
  parsed_ = true;
  if (parseError_) {
    if (delegate_) delegate_->parserParseErrorOccurred(*this, *parseError_);
    return false;
  }

  const char* d = data_->c_str();
  size_t i = 0;
  size_t s = 0;  // start of the current token
  std::string_view elementName;
  std::string_view attributeName;

  while (d[i] != '\0') {
    if (aborted_) break;
    position_ = i;
    const char b = d[i];
    size_t skip = 0;
    switch (state_) {
      case BetweenTags:
        if (b == '<') {
          skip = openTag(i, s);
        } else if (isBlank(b)) {
          i = skipTo(d, i + 1, kNonBlank);
          continue;
        } else {
          s = i;
          state_ = Text;
        }
        break;

      case Text:
        if (b == '\n' || b == '<') {
          size_t last = findPreviousNonSpaceFrom(i);
          if (last != kNoPosition) sendText(s, last);
          if (b == '<') {
            skip = openTag(i, s);
          } else {
            state_ = BetweenTags;
          }
        } else {
          i = skipTo(d, i + 1, kTextStops);
          continue;
        }
        break;

      case ElementName:
        if (isBlank(b)) {
          if (i == s) {
            failSyntax("Element starts with empty character at line %d, column %d", i);
            return false;
          }
          elementName = stringFrom(s, i - 1);
          attributes_.attributes_.clear();
          state_ = InsideStartTag;
        } else if (b == '>') {
          state_ = BetweenTags;
          addElementToStack(stringFrom(s, i - 1), nullptr);
        } else {
          i = skipTo(d, i + 1, kElementNameStops);
          continue;
        }
        break;

      case InsideStartTag:
        if (isBlank(b)) {
          i = skipTo(d, i + 1, kNonBlank);
          continue;
        } else if (b == '>') {
          state_ = BetweenTags;
          addElementToStack(elementName, &attributes_);
        } else if (b == '/') {
          if (d[i + 1] != '>') {
            failSyntax("Extra / character inside element tag at line %d, column %d", i);
            return false;
          }
          skip = 1;
          state_ = BetweenTags;
          addElementToStack(elementName, &attributes_);
          if (!removeElementFromStack(elementName)) {
            failSyntax("Element name mismatch at line %d, column %d", i + 1);
            return false;
          }
        } else {
          s = i;
          state_ = AttributeName;
        }
        break;

      case AttributeName:
        if (b == '=') {
          size_t last = findPreviousNonSpaceFrom(i);
          if (last == kNoPosition) {
            failSyntax("Attribute name error at line %d, column %d", i);
            return false;
          }
          attributeName = stringFrom(s, last);
          if (attributes_.valueFor(attributeName)) {
            Position p = positionOf(i);
            fail(ParseError{"syntax", 1,
                            format("Non-unique attribute name %.*s at line %d, column %d",
                                   static_cast<int>(attributeName.size()), attributeName.data(), p.line,
                                   p.column)});
            return false;
          }
          state_ = AfterEquals;
        } else if (b == '/' || b == '<' || b == '>') {
          failSyntax("Attribute name error at line %d, column %d", i);
          return false;
        } else {
          i = skipTo(d, i + 1, kAttributeNameStops);
          continue;
        }
        break;

      case AfterEquals:
        if (isBlank(b)) {
          i = skipTo(d, i + 1, kNonBlank);
          continue;
        } else if (b == '"') {
          s = i + 1;
          state_ = AttributeValue;
        } else {
          failSyntax("Attribute value error at line %d, column %d", i);
          return false;
        }
        break;

      case AttributeValue:
        if (b == '"') {
          attributes_.attributes_.push_back({attributeName, stringFrom(s, i - 1)});
          state_ = InsideStartTag;
        } else {
          i = skipTo(d, i + 1, kQuote);
          continue;
        }
        break;

      case EndTagName:
        if (b == '>') {
          if (!removeElementFromStack(stringFrom(s, i - 1))) {
            failSyntax("Element name mismatch at line %d, column %d", i);
            return false;
          }
          state_ = BetweenTags;
        } else {
          i = skipTo(d, i + 1, kGreaterThan);
          continue;
        }
        break;

      case Comment:
        if (b == '-' && d[i + 1] == '-') {
          if (d[i + 2] != '>') {
            failSyntax("Syntax error inside comment at line %d, column %d", i);
            return false;
          }
          state_ = BetweenTags;
          skip = 2;
        } else {
          i = skipTo(d, i + 1, kDash);
          continue;
        }
        break;
    }
    i += 1 + skip;
  }
  position_ = i;

  if (!elementStack_.empty()) {
    fail(ParseError{"syntax", 1, "All elements were not closed"});
    return false;
  }
  return !aborted_;
}
