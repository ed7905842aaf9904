/*
 * Parses an XML property list into a PlistValue tree using expat, and reads brace-written geometry
 * strings. parsePropertyList feeds the whole text to expat in one call, and Builder receives
 * element starts, character data and element ends, keeping one Frame per open element. start
 * checks nesting; end turns the finished frame into a value and hands it to its parent dictionary,
 * its parent array or the root. The first error stops expat and is reported with its line. The
 * three geometry readers share bracedNumbers and differ only in how many numbers they require.
 */
#include "engine/property_list.h"

#include <expat.h>

#include <cctype>
#include <charconv>
#include <cstring>

namespace engine {
namespace {

// The whole text, blanks and a leading '+' aside, as a number of type T; nothing when it is not one or is out of
// T's range.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // from_chars does not accept a leading '+', so it is dropped here. " +42 " gives 42, and "4x"
  // gives nothing because parsing stops before the x.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text that is empty after trimming yields nothing, as does a value outside T's range.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// An integer element: its digits, or a real written in it ("2.0", "1e3") that a 64-bit integer can hold.
std::optional<int64_t> parseInteger(std::string_view text) {
  // A plain integer is tried first so large values keep full precision. Only then is the text read
  // as a real and truncated toward zero, so "2.7" gives 2 and "1e3" gives 1000.
  if (const auto whole = parseNumber<int64_t>(text)) return whole;
  const auto real = parseNumber<double>(text);
  // The bounds are -2^63 inclusive and 2^63 exclusive, the range in which a double converts to
  // int64_t without overflow.
  if (!real || !(*real >= -0x1p63 && *real < 0x1p63)) return std::nullopt;  // also refuses nan
  return static_cast<int64_t>(*real);
}

// One open element while parsing.
struct Frame {
  std::string element;
  std::string text;
  // Only the container matching element is filled.
  PlistValue::Dictionary dictionary;
  PlistValue::Array array;
  // Set by a finished <key> and consumed by the next value, so a dictionary's children alternate
  // key and value.
  std::optional<std::string> pendingKey;
};

class Builder {
 public:
  std::vector<Frame> stack;
  std::optional<PlistValue> root;
  std::string error;
  // Needed so fail can read the current line and stop the parser.
  XML_Parser parser = nullptr;

  void fail(const std::string& why) {
    // Only the first error is kept; later failures while stopping do nothing.
    if (!error.empty()) return;
    error = why + " at line " + std::to_string(XML_GetCurrentLineNumber(parser));
    XML_StopParser(parser, XML_FALSE);
  }

  void start(const char* name) {
    static const char* const kKnown[] = {"plist", "dict", "array", "key",  "string", "integer",
                                         "real",  "true", "false", "date", "data"};
    bool known = false;
    for (const char* k : kKnown) known = known || std::strcmp(k, name) == 0;
    if (!known) return fail(std::string("unknown element <") + name + ">");
    // The first element must be <plist>.
    if (std::strcmp(name, "plist") != 0 && stack.empty()) return fail("value outside <plist>");
    if (!stack.empty()) {
      const std::string& parent = stack.back().element;
      if (parent != "plist" && parent != "dict" && parent != "array") {
        return fail("<" + std::string(name) + "> inside <" + parent + ">");
      }
      // Inside a dictionary, every value needs a key waiting for it.
      if (parent == "dict" && std::strcmp(name, "key") != 0 && !stack.back().pendingKey) {
        return fail("value without a key in <dict>");
      }
      if (std::strcmp(name, "key") == 0 && parent != "dict") return fail("<key> outside <dict>");
    }
    // Every element, leaf values included, gets a frame so its text can accumulate until the
    // element ends.
    stack.push_back(Frame{name, {}, {}, {}, {}});
  }

  void end() {
    // After a failure the partial tree is no longer extended.
    if (!error.empty() || stack.empty()) return;
    Frame frame = std::move(stack.back());
    stack.pop_back();
    if (frame.element == "plist") return;
    if (frame.element == "key") {
      // The key's raw text, whitespace included, names the next value.
      stack.back().pendingKey = std::move(frame.text);
      return;
    }
    std::optional<PlistValue> value = convert(frame);
    if (!value) return;
    Frame& parent = stack.back();
    if (parent.element == "dict") {
      // A key given twice keeps the later value, because operator[] assigns over the earlier one.
      parent.dictionary[*parent.pendingKey] = std::move(*value);
      parent.pendingKey.reset();
    } else if (parent.element == "array") {
      parent.array.push_back(std::move(*value));
    } else if (!root) {
      // A value directly inside <plist> becomes the root; a second such value is an error.
      root = std::move(*value);
    } else {
      fail("more than one root value");
    }
  }

  std::optional<PlistValue> convert(Frame& frame) {
    const std::string& e = frame.element;
    if (e == "dict") {
      // A dictionary that ends right after a key is refused.
      if (frame.pendingKey) return fail("key without a value"), std::nullopt;
      return PlistValue(std::move(frame.dictionary));
    }
    if (e == "array") return PlistValue(std::move(frame.array));
    if (e == "true") return PlistValue(true);
    if (e == "false") return PlistValue(false);
    if (e == "integer") {
      const auto number = parseInteger(frame.text);
      if (!number) return fail("bad integer \"" + frame.text + "\""), std::nullopt;
      return PlistValue(*number);
    }
    if (e == "real") {
      const auto number = parseNumber<double>(frame.text);
      if (!number) return fail("bad number \"" + frame.text + "\""), std::nullopt;
      return PlistValue(*number);
    }
    // String, date and data elements keep their text as written, with no trimming or decoding.
    return PlistValue(std::move(frame.text));  // string, date, data
  }
};

}  // namespace

std::optional<bool> PlistValue::asBool() const {
  if (const bool* flag = std::get_if<bool>(&value_)) return *flag;
  return std::nullopt;
}

std::optional<double> PlistValue::asNumber() const {
  // Integers larger than 2^53 in magnitude may round in this conversion.
  if (const int64_t* number = std::get_if<int64_t>(&value_)) return static_cast<double>(*number);
  if (const double* number = std::get_if<double>(&value_)) return *number;
  // Numeric text stored as a string also converts, with the same trimming rules.
  if (const std::string* text = std::get_if<std::string>(&value_)) return parseNumber<double>(*text);
  return std::nullopt;
}

const PlistValue* PlistValue::find(const std::string& key) const {
  const Dictionary* dictionary = asDictionary();
  if (dictionary == nullptr) return nullptr;
  const auto found = dictionary->find(key);
  return found == dictionary->end() ? nullptr : &found->second;
}

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error) {
  Builder builder;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  builder.parser = parser;
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(
      parser, [](void* data, const XML_Char* name, const XML_Char**) { static_cast<Builder*>(data)->start(name); },
      [](void* data, const XML_Char*) { static_cast<Builder*>(data)->end(); });
  // Text goes to the innermost open element; text around containers accumulates in their frames
  // but is never read.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* builder = static_cast<Builder*>(data);
    if (!builder->stack.empty()) builder->stack.back().text.append(text, static_cast<size_t>(length));
  });
  // One call with isFinal set, so the whole document must be in xml.
  const XML_Status status = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  // Expat's own message is used only when the builder did not stop it with an error of its own.
  if (status != XML_STATUS_OK && builder.error.empty()) {
    builder.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                    std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  // A well-formed <plist> with no value inside is still a failure.
  if (builder.error.empty() && !builder.root) builder.error = "no value in the list";
  if (!builder.error.empty()) {
    error = builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

namespace {

// Reads the numbers of a brace expression in order, ignoring the braces: "{{1,2},{3,4}}" -> 1 2 3 4.
std::optional<std::vector<float>> bracedNumbers(std::string_view text, size_t expected) {
  std::vector<float> numbers;
  std::string token;
  int depth = 0;
  auto flush = [&]() -> bool {
    if (token.empty()) return true;
    const auto number = parseNumber<float>(token);
    token.clear();
    if (!number) return false;
    numbers.push_back(*number);
    return true;
  };
  // Braces and commas both end a number and blanks are dropped, so "{ 1 , 2 }" reads as 1 and 2;
  // an empty token between separators is skipped.
  for (char c : text) {
    if (c == '{') {
      ++depth;
    } else if (c == '}' || c == ',') {
      if (!flush()) return std::nullopt;
      // A closing brace with no matching opener fails at once; unclosed braces fail after the
      // loop.
      if (c == '}' && --depth < 0) return std::nullopt;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      token.push_back(c);
    }
  }
  // The count must match exactly, so parsePlistPoint given "{1,2,3}" returns nothing.
  if (!flush() || depth != 0 || numbers.size() != expected) return std::nullopt;
  return numbers;
}

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text) {
  const auto n = bracedNumbers(text, 2);
  if (!n) return std::nullopt;
  return Vec2{(*n)[0], (*n)[1]};
}

std::optional<Size> parsePlistSize(std::string_view text) {
  const auto n = bracedNumbers(text, 2);
  if (!n) return std::nullopt;
  return Size{(*n)[0], (*n)[1]};
}

std::optional<Rect> parsePlistRect(std::string_view text) {
  const auto n = bracedNumbers(text, 4);
  if (!n) return std::nullopt;
  // The four numbers go to Rect in the order they are written.
  return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

}  // namespace engine
