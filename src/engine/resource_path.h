#pragma once
// Where the engine's caches find a resource: an absolute path as it is, a bundle path through the device's
// file-name suffix rules. The resolved path is also the cache key, so two names for one file share an entry.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::optional<std::filesystem::path> resolveResource(const std::string& path);
// The resolved file's normal form, or the name itself when no file is found.
std::string resourceKey(const std::string& path);

}  // namespace engine
