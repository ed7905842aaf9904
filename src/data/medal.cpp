/*
 * Turns "RRGGBB" hex text into the colour of a medal's caption. Each pair of digits gives one
 * channel, computed as the high digit times 16 plus the low digit.
 */
#include "data/medal.h"

namespace data {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

uint8_t hexByte(std::string_view text, size_t at) {
  // Example: "FF" is 15 x 16 + 15 = 255, and "0A" is 10.
  return static_cast<uint8_t>(16 * hexDigit(text[at]) + hexDigit(text[at + 1]));
}

}  // namespace

engine::Color3B colorFromHexString(std::string_view text) {
  if (text.size() != 6) return engine::Color3B::white();
  return {hexByte(text, 0), hexByte(text, 2), hexByte(text, 4)};
}

void Medal::setColor(std::string_view text) { textColor = colorFromHexString(text); }

}  // namespace data
