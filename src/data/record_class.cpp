/*
 * Tells whether a list piece has no blank at either end; an empty piece passes.
 */
#include "data/record_class.h"

namespace data {

namespace record_class_detail {

bool isTrimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

}  // namespace record_class_detail

}  // namespace data
