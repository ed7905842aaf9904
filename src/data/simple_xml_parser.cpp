/*
 * Reads a record file into memory and walks its bytes with a state machine. `_state` points to the
 * member function for where the current byte stands, and each call returns the next position to
 * handle, often jumping ahead with skipTo over bytes that cannot change the state. parse() drives
 * the loop until the terminating NUL or an abort, then checks that the element stack is empty.
 * Names, values and text are sliced as views of `_data` and handed to the delegate as each one
 * completes. The single XMLAttributes instance is refilled per start tag, and errors go through
 * fail(), which keeps the latest one and tells the delegate.
 */
#include "data/simple_xml_parser.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "os/files.h"
#include "os/format.h"

namespace data {

namespace {

// Bytes at which a state stops skipping ahead; NUL, the end of the text, always stops.
using StopTable = std::array<bool, 256>;

// Every table built here also stops at NUL, so each skip ends at the end of the text at the
// latest; stopsAt("<\n") marks NUL, "<" and the line feed.
constexpr StopTable stopsAt(std::string_view bytes) {
  StopTable table{};
  table[0] = true;
  for (char c : bytes) table[static_cast<unsigned char>(c)] = true;
  return table;
}

// The inverse of the other tables: every byte stops except space and line feed, NUL included, so
// it skips exactly one run of blanks.
constexpr StopTable kNonBlank = [] {
  StopTable table{};
  table.fill(true);
  table[' '] = false;
  table['\n'] = false;
  return table;
}();
constexpr StopTable kTextStops = stopsAt("<\n");
constexpr StopTable kElementNameStops = stopsAt(" \n>");
// Blanks are not stops here: they stay in the skipped run, and endAttributeName trims the trailing
// ones.
constexpr StopTable kAttributeNameStops = stopsAt("=/<>");
constexpr StopTable kQuote = stopsAt("\"");
constexpr StopTable kGreaterThan = stopsAt(">");
constexpr StopTable kDash = stopsAt("-");

// The first position from `i` on whose byte stops the table.
size_t skipTo(const char* d, size_t i, const StopTable& stops) {
  while (!stops[static_cast<unsigned char>(d[i])]) ++i;
  return i;
}

// Only space and line feed count as blanks; tab and carriage return are ordinary bytes everywhere
// in this parser.
bool isBlank(char c) { return c == ' ' || c == '\n'; }

// The position of the first byte that is not 7-bit ASCII (above 0x7F), or nothing.
std::optional<size_t> firstNonASCIIByte(std::string_view text) {
  // Each byte is compared as unsigned char: with a signed char, every high byte would be negative
  // and would never exceed 0x7F.
  auto it = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
  if (it == text.end()) return std::nullopt;
  return static_cast<size_t>(it - text.begin());
}

}  // namespace

std::optional<std::string_view> XMLAttributes::valueFor(std::string_view name) const {
  for (const auto& attribute : attributes_) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

SimpleXMLParser::SimpleXMLParser(const std::filesystem::path& fileURL) {
  std::error_code reason;
  auto bytes = os::readFile(fileURL, os::kAnySize, reason);
  if (!bytes) {
    _parseError = ParseError{"file", 1, "cannot read the file: " + reason.message()};
    return;
  }
  _data = std::make_unique<const std::string>(std::move(*bytes));
  // A NUL is ASCII and passes: the byte loop ends at it, so a file with a zero-filled tail (a crash during a
  // write) keeps everything before it.
  if (auto bad = firstNonASCIIByte(*_data)) {
    // The position is taken before `_data` is reset, since positionOf needs the text. With no
    // data, readyToParse reports the stored error and no byte is ever read.
    Position at = positionOf(*bad);
    _parseError = ParseError{"file", 1,
                             os::format("Not 7-bit ASCII text: byte 0x%02X at line %d, column %d",
                                        static_cast<unsigned char>((*_data)[*bad]), at.line, at.column)};
    _data.reset();
  }
}

SimpleXMLParser SimpleXMLParser::withText(std::string text) {
  SimpleXMLParser parser;
  // Unlike the file constructor, this path makes no ASCII check.
  parser._data = std::make_unique<const std::string>(std::move(text));
  return parser;
}

std::string_view SimpleXMLParser::stringFrom(size_t start, size_t end) const {
  // `end` is inclusive: start 4 and end 6 give three bytes, and end = start - 1 gives an empty
  // view, as for the value "".
  return std::string_view(*_data).substr(start, end + 1 - start);
}

size_t SimpleXMLParser::findPreviousNonSpaceFrom(size_t position) const {
  if (position < 2) return kNoPosition;
  const char* d = _data->c_str();
  // The walk begins at the byte before `position`, so the stop byte that ended the token is never
  // returned.
  for (size_t j = position; j-- > 0;) {
    if (!isBlank(d[j])) return j;
  }
  return kNoPosition;
}

void SimpleXMLParser::sendText(size_t start, size_t end) {
  if (_delegate) _delegate->parserFoundCharacters(*this, stringFrom(start, end));
}

void SimpleXMLParser::addElementToStack(std::string_view name, const XMLAttributes* attributes) {
  _elementStack.push_back(name);
  if (_delegate) _delegate->parserDidStartElement(*this, name, attributes);
}

bool SimpleXMLParser::removeElementFromStack(std::string_view name) {
  if (_elementStack.empty() || _elementStack.back() != name) return false;
  _elementStack.pop_back();
  if (_delegate) _delegate->parserDidEndElement(*this, name);
  return true;
}

SimpleXMLParser::Position SimpleXMLParser::positionOf(size_t index) const {
  // Counted only when asked (errors and diagnostics), so the byte loop carries no line bookkeeping; the count goes
  // on from the last position asked for, so asking at every event stays linear.
  if (!_data) return {};
  // The NUL at size() may be asked for, since it is the parse's final position, so the index is
  // clamped to it.
  index = std::min(index, _data->size());
  // Asking for an earlier byte than the cursor has passed restarts the count from the top. Asking
  // for the same byte again (index + 1 equal to the cursor) counts nothing and reuses the result.
  if (index + 1 < lineCursor_.index) lineCursor_ = {};
  const char* d = _data->c_str();
  for (size_t j = lineCursor_.index; j <= index && j < _data->size(); ++j) {
    if (d[j] == '\n') {
      ++lineCursor_.line;
      lineCursor_.lineFeed = static_cast<long>(j);
    }
  }
  lineCursor_.index = index + 1;
  return {lineCursor_.line, static_cast<int>(static_cast<long>(index) - lineCursor_.lineFeed) - 1};
}

void SimpleXMLParser::fail(ParseError error) {
  // A later error replaces an earlier one, so parserError() shows the latest.
  _parseError = std::move(error);
  if (_delegate) _delegate->parserParseErrorOccurred(*this, *_parseError);
}

void SimpleXMLParser::failSyntax(const std::string& message, size_t at) {
  Position p = positionOf(at);
  fail(ParseError{"syntax", 1, os::format("%s at line %d, column %d", message.c_str(), p.line, p.column)});
}

void SimpleXMLParser::abortParsing() {
  // parse() checks the flag only before each step, so the step running now finishes first;
  // finishDocument then returns false.
  _aborted = true;
  fail(ParseError{"syntax", 1, "User aborted parsing"});
}

bool SimpleXMLParser::parse() {
  if (!readyToParse()) return false;
  const char* d = _data->c_str();
  size_t i = 0;
  // c_str() guarantees a NUL after the text, so the loop ends there or at the first embedded NUL.
  while (d[i] != '\0' && !_aborted) {
    // Set before each step, so currentPosition() inside a delegate callback gives the byte the
    // step started at, such as the ">" of an end tag.
    position_ = i;
    const Step next = (this->*_state)(i);
    // A failing step has already reported its error. The remaining bytes are not read and the
    // end-of-document check does not run.
    if (!next) return false;
    i = *next;
  }
  position_ = i;
  return finishDocument();
}

bool SimpleXMLParser::readyToParse() {
  if (parsed_) {
    fail(ParseError{"data", 1, "Document already parsed"});
    return false;
  }
  // Set even when a stored read error makes this parse fail, so a retry reports "Document already
  // parsed" instead.
  parsed_ = true;
  if (_parseError) {
    if (_delegate) _delegate->parserParseErrorOccurred(*this, *_parseError);
    return false;
  }
  return true;
}

bool SimpleXMLParser::finishDocument() {
  if (!_elementStack.empty()) {
    fail(ParseError{"syntax", 1, "All elements were not closed"});
    return false;
  }
  return !_aborted;
}

SimpleXMLParser::Step SimpleXMLParser::betweenTags(size_t i) {
  const char b = (*_data)[i];
  if (b == '<') return openTag(i);
  // Blanks between tags produce no text event.
  if (isBlank(b)) return skipTo(_data->c_str(), i + 1, kNonBlank);
  // Text starts at its first non-blank byte, so leading blanks are already dropped.
  tokenStart_ = i;
  _state = &SimpleXMLParser::inText;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::inText(size_t i) {
  const char b = (*_data)[i];
  if (b != '\n' && b != '<') return skipTo(_data->c_str(), i + 1, kTextStops);
  // The stop byte sits at i, so the backward search finds the last non-blank of the piece and
  // drops the trailing blanks: "hi  " ending at a line feed yields a view ending at "i".
  const size_t last = findPreviousNonSpaceFrom(i);
  if (last != kNoPosition) sendText(tokenStart_, last);
  // A "<" ends the text and is handled in this same step, without passing through betweenTags.
  if (b == '<') return openTag(i);
  _state = &SimpleXMLParser::betweenTags;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::openTag(size_t i) {
  const char* d = _data->c_str();
  // Comments open with "<--"; a "<!" instead starts an element whose name begins with "!".
  if (d[i + 1] == '-' && d[i + 2] == '-') {
    _state = &SimpleXMLParser::inComment;
    return i + 3;
  }
  if (d[i + 1] == '/') {
    _state = &SimpleXMLParser::inEndTagName;
    // tokenStart_ skips the "</", so the end-tag name begins after the slash.
    tokenStart_ = i + 2;
    return i + 2;
  }
  _state = &SimpleXMLParser::inElementName;
  tokenStart_ = i + 1;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::inElementName(size_t i) {
  const char b = (*_data)[i];
  if (isBlank(b)) {
    if (i == tokenStart_) {
      failSyntax("Element starts with empty character", i);
      return std::nullopt;
    }
    elementName_ = stringFrom(tokenStart_, i - 1);
    // The shared list is cleared only here, when a blank follows the name. A tag closed right
    // after its name passes null, so the stale list is not handed out.
    attributes_.attributes_.clear();
    _state = &SimpleXMLParser::insideStartTag;
    return i + 1;
  }
  if (b == '>') {
    _state = &SimpleXMLParser::betweenTags;
    // With no blank before ">", there is no attribute list: the delegate gets null, not an empty
    // list.
    addElementToStack(stringFrom(tokenStart_, i - 1), nullptr);
    return i + 1;
  }
  return skipTo(_data->c_str(), i + 1, kElementNameStops);
}

SimpleXMLParser::Step SimpleXMLParser::insideStartTag(size_t i) {
  const char b = (*_data)[i];
  // The blank between attributes is optional: after a closing quote, the next byte may start a new
  // name at once.
  if (isBlank(b)) return skipTo(_data->c_str(), i + 1, kNonBlank);
  if (b == '>') {
    _state = &SimpleXMLParser::betweenTags;
    addElementToStack(elementName_, &attributes_);
    return i + 1;
  }
  if (b == '/') return closeEmptyElement(i);
  tokenStart_ = i;
  _state = &SimpleXMLParser::inAttributeName;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::closeEmptyElement(size_t i) {
  // Only "/>" is accepted; a "/" followed by anything else fails at the "/".
  if ((*_data)[i + 1] != '>') {
    failSyntax("Extra / character inside element tag", i);
    return std::nullopt;
  }
  _state = &SimpleXMLParser::betweenTags;
  // An empty element yields a start event and an end event back to back; the name was just pushed,
  // so the pop matches it.
  addElementToStack(elementName_, &attributes_);
  if (!removeElementFromStack(elementName_)) {
    failSyntax("Element name mismatch", i + 1);
    return std::nullopt;
  }
  return i + 2;
}

SimpleXMLParser::Step SimpleXMLParser::inAttributeName(size_t i) {
  const char b = (*_data)[i];
  if (b == '=') return endAttributeName(i);
  // A name cannot contain "/", "<" or ">"; reaching one before "=" means the attribute has no
  // value.
  if (b == '/' || b == '<' || b == '>') {
    failSyntax("Attribute name error", i);
    return std::nullopt;
  }
  return skipTo(_data->c_str(), i + 1, kAttributeNameStops);
}

SimpleXMLParser::Step SimpleXMLParser::endAttributeName(size_t i) {
  const size_t last = findPreviousNonSpaceFrom(i);
  if (last == kNoPosition) {
    failSyntax("Attribute name error", i);
    return std::nullopt;
  }
  // The trailing blanks before "=" are trimmed, so "name =" gives "name"; blanks inside the name
  // stay part of it.
  attributeName_ = stringFrom(tokenStart_, last);
  // The duplicate check is a linear scan of the attributes read so far in this tag.
  if (attributes_.valueFor(attributeName_)) {
    failSyntax("Non-unique attribute name " + std::string(attributeName_), i);
    return std::nullopt;
  }
  _state = &SimpleXMLParser::afterEquals;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::afterEquals(size_t i) {
  const char b = (*_data)[i];
  if (isBlank(b)) return skipTo(_data->c_str(), i + 1, kNonBlank);
  // Values must be double-quoted; single quotes and bare values fail here.
  if (b != '"') {
    failSyntax("Attribute value error", i);
    return std::nullopt;
  }
  tokenStart_ = i + 1;
  _state = &SimpleXMLParser::inAttributeValue;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::inAttributeValue(size_t i) {
  // The value runs to the next double quote, with no escapes. It may span line feeds, which are
  // kept in the view.
  if ((*_data)[i] != '"') return skipTo(_data->c_str(), i + 1, kQuote);
  // An empty value "" has tokenStart_ equal to i, which gives an empty view.
  attributes_.attributes_.push_back({attributeName_, stringFrom(tokenStart_, i - 1)});
  _state = &SimpleXMLParser::insideStartTag;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::inEndTagName(size_t i) {
  // The end-tag name is everything up to ">", untrimmed, so "</a >" names "a " and does not match
  // "a".
  if ((*_data)[i] != '>') return skipTo(_data->c_str(), i + 1, kGreaterThan);
  // Only the innermost open element may close; any other name fails without popping anything.
  if (!removeElementFromStack(stringFrom(tokenStart_, i - 1))) {
    failSyntax("Element name mismatch", i);
    return std::nullopt;
  }
  _state = &SimpleXMLParser::betweenTags;
  return i + 1;
}

SimpleXMLParser::Step SimpleXMLParser::inComment(size_t i) {
  const char* d = _data->c_str();
  // A single "-" inside a comment is skipped past. A "--" must be followed by ">", so it may
  // appear only as the closing "-->".
  if (d[i] != '-' || d[i + 1] != '-') return skipTo(d, i + 1, kDash);
  if (d[i + 2] != '>') {
    failSyntax("Syntax error inside comment", i);
    return std::nullopt;
  }
  _state = &SimpleXMLParser::betweenTags;
  return i + 3;
}

}  // namespace data
