/*
 * Implements the rule tree's lookup and growth, and the text conversions that record properties
 * use. Child rules are owned by the map and found by tag. The number readers scan a prefix by hand
 * with the helpers below, so they do not depend on the locale. They report clean only when the
 * whole text was that number and nothing was clamped.
 */
#include "data/loader_rule.h"

#include <charconv>
#include <limits>

#include "os/log.h"

namespace data {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading white space as the C locale knows it.
size_t skipWhiteSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  return i;
}

size_t skipDigits(std::string_view text, size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

}  // namespace

const LoaderRule* LoaderRule::rule(std::string_view tag) const {
  auto it = propertyRules_.find(tag);
  return it == propertyRules_.end() ? nullptr : it->second.get();
}

LoaderRule& LoaderRule::addRule(const std::string& tag) {
  // operator[] makes an empty slot for a new tag; for a tag already present, the old child rule
  // and all its own children are destroyed and replaced.
  auto& slot = propertyRules_[tag];
  slot = std::make_unique<LoaderRule>();
  slot->tagName = tag;
  return *slot;
}

bool LoaderRule::boolFromString(std::string_view text) {
  // Matching is by substring in this order, so "not yes" gives true, and "nope" counts as a no and
  // logs nothing.
  if (text.find("yes") != std::string_view::npos) return true;
  if (text.find("true") != std::string_view::npos) return true;
  if (text.find("no") == std::string_view::npos && text.find("false") == std::string_view::npos) {
    os::logf("#Error: No boolean value found for name: %.*s", static_cast<int>(text.size()), text.data());
  }
  return false;
}

std::vector<std::string> LoaderRule::arrayFromString(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // When no comma is left, substr clamps the count, so the last piece runs to the end; "a,,b"
    // gives "a", "", "b", and a trailing comma adds an empty piece.
    pieces.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

LoaderRule::Converted<int> LoaderRule::intFromString(std::string_view text) {
  const size_t start = skipWhiteSpace(text);
  size_t i = start;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits = i;
  const size_t end = skipDigits(text, digits);
  // No digits after the optional sign, as in " -x", gives 0, not clean.
  if (end == digits) return {0, false};

  // Accumulate as a negative number, which reaches the type's lowest value.
  constexpr long long lowest = std::numeric_limits<int>::min();
  long long value = 0;
  bool clamped = false;
  for (size_t k = digits; k < end; ++k) {
    // Example: "-123" runs 0, -1, -12, -123. Working negative lets "-2147483648" fit, and clamping
    // at each step keeps long long from overflowing.
    value = value * 10 - (text[k] - '0');
    if (value < lowest) {
      value = lowest;
      clamped = true;
    }
  }
  if (!negative) {
    // "2147483648" reaches -2147483648, is raised to -2147483647 and comes out as 2147483647, not
    // clean.
    if (value < -static_cast<long long>(std::numeric_limits<int>::max())) {
      value = -static_cast<long long>(std::numeric_limits<int>::max());
      clamped = true;
    }
    value = -value;
  }
  // " 5" or "5px" still give 5, but not clean.
  return {static_cast<int>(value), start == 0 && end == text.size() && !clamped};
}

LoaderRule::Converted<float> LoaderRule::floatFromString(std::string_view text) {
  const size_t start = skipWhiteSpace(text);
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t integerStart = i;
  i = skipDigits(text, i);
  // A digit on either side of the point counts, so ".5" and "5." are numbers but "." is not.
  bool anyDigit = i > integerStart;
  if (i < text.size() && text[i] == '.') {
    size_t fraction = skipDigits(text, i + 1);
    anyDigit = anyDigit || fraction > i + 1;
    i = fraction;
  }
  if (!anyDigit) return {0, false};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    size_t exponentEnd = skipDigits(text, k);
    // An exponent without digits, as in "1e+", stays outside the number, so the text is not clean.
    if (exponentEnd > k) i = exponentEnd;
  }

  // from_chars takes no "+" sign, and leaves the value alone when it is out of range.
  const bool negative = text[start] == '-';
  const size_t numberStart = text[start] == '+' ? start + 1 : start;
  float value = 0;
  const auto result = std::from_chars(text.data() + numberStart, text.data() + i, value);
  const bool clean = start == 0 && i == text.size() && result.ec == std::errc();
  if (result.ec == std::errc::result_out_of_range) {
    // A negative exponent underflows to zero; anything else saturates.
    std::string_view number = text.substr(start, i - start);
    // Example: "1e-60" gives 0 and "-1e60" gives minus the float maximum; neither is clean.
    const bool underflow = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
    value = underflow ? 0.0f : std::numeric_limits<float>::max();
    if (negative) value = -value;
  }
  return {value, clean};
}

}  // namespace data
