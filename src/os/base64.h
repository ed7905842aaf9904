#pragma once
// Bytes as text in the standard base64 alphabet ("+" and "/", "=" padding, no line breaks), so the user defaults
// can keep data values in their JSON file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

std::string base64Encode(const std::vector<uint8_t>& bytes);
// Nothing when the text is not valid base64.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace os
