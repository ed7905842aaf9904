#include "engine/texture_cache.h"

#include <filesystem>

#include "engine/pvr_ccz.h"
#include "engine/resource_path.h"
#include "os/files.h"
#include "os/log.h"

namespace engine {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path) {
  const auto file = resolveResource(path);
  if (!file) {
    os::logf("#Error: no image file found for %s", path.c_str());
    return nullptr;
  }
  const std::string key = file->lexically_normal().string();
  if (auto loaded = textureForKey(key)) return loaded;

  // Decoding runs outside the lock so threads loading different files do not wait for each other.
  const auto bytes = os::readFile(*file);
  if (!bytes) {
    os::logf("#Error: cannot read image file %s", key.c_str());
    return nullptr;
  }
  // Not const: the pixels are moved into the texture, where a const image would be copied.
  std::optional<Image> image = endsWith(key, ".pvr.ccz") ? decodePvrCcz(*bytes, key) : decodePNG(*bytes, key);
  if (!image) return nullptr;

  auto texture = Texture2D::create(std::move(*image));
  std::lock_guard lock(mutex_);
  // Another thread may have loaded the same file meanwhile; keep the first so every user shares one texture.
  return textures_.emplace(key, texture).first->second;
}

std::shared_ptr<Texture2D> TextureCache::textureForKey(const std::string& path) const {
  const std::string key = resourceKey(path);
  std::lock_guard lock(mutex_);
  const auto found = textures_.find(key);
  return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(const std::shared_ptr<Texture2D>& texture) {
  std::lock_guard lock(mutex_);
  std::erase_if(textures_, [&](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& path) {
  const std::string key = resourceKey(path);
  std::lock_guard lock(mutex_);
  textures_.erase(key);
}

void TextureCache::removeAllTextures() {
  std::lock_guard lock(mutex_);
  textures_.clear();
}

void TextureCache::removeUnusedTextures() {
  std::lock_guard lock(mutex_);
  std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

size_t TextureCache::textureCount() const {
  std::lock_guard lock(mutex_);
  return textures_.size();
}

size_t TextureCache::pixelBytes() const {
  std::lock_guard lock(mutex_);
  size_t bytes = 0;
  for (const auto& [key, texture] : textures_) bytes += size_t(texture->pixelsWide()) * texture->pixelsHigh() * 4;
  return bytes;
}

}  // namespace engine
