/*
 * Absolute names go to os::Bundle::pathFor, other names to devicePathFor; resourceKey normalises
 * the resolved path or keeps the name.
 */
#include "engine/resource_path.h"

#include "os/bundle.h"

namespace engine {

std::optional<std::filesystem::path> resolveResource(const std::string& path) {
  if (std::filesystem::path(path).is_absolute()) return os::Bundle::pathFor(path);
  return os::Bundle::devicePathFor(path);
}

std::string resourceKey(const std::string& path) {
  const auto file = resolveResource(path);
  return file ? file->lexically_normal().string() : path;
}

}  // namespace engine
