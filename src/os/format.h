#pragma once
// printf-style text of any length, as a string.
#include <cstdarg>
#include <string>

namespace os {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatArguments(const char* pattern, va_list arguments);

}  // namespace os
