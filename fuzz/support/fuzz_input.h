#pragma once
// What the fuzz targets share: a silent log, and the input as a file for readers that only take a path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Drops every log line, once per process; the readers log each refusal and the fuzzer would print millions.
void silenceLog();

// The input written to `name` in a folder of this process's own (emptied first), for readers of paths.
std::filesystem::path writeInputFile(std::string_view bytes, const std::string& name);

inline std::string_view asText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
