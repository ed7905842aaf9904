/*
 * Formats printf-style text in two passes: vsnprintf first measures the length on a copy of the
 * arguments (the first pass uses them up), then writes into a buffer one byte longer for the
 * terminating null.
 */
#include "os/format.h"

#include <cstdio>
#include <vector>

namespace os {

std::string format(const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  std::string text = formatArguments(pattern, arguments);
  va_end(arguments);
  return text;
}

std::string formatArguments(const char* pattern, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  // A negative length, meaning vsnprintf failed, gives an empty string.
  std::vector<char> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1);
  std::vsnprintf(buffer.data(), buffer.size(), pattern, arguments);
  return std::string(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace os
