#pragma once
// The process's textures by file, loaded once. Safe from any thread: the loading thread registers atlases while
// the main thread draws. Files are decoded on the calling thread; the GL upload happens on the main thread
// (see texture2d.h).
//
// A path relative to the bundle ("Atlases/layers.pvr.ccz") is looked up with the device's suffix rules, so it
// names the same texture as the suffixed file it resolves to ("Atlases/layers-hd.pvr.ccz"); an absolute path
// is taken as it is. The key of a texture is the full path of its file.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/texture2d.h"
#include "os/service.h"

namespace engine {

class TextureCache : public os::Service<TextureCache> {
 public:
  // PNG or ".pvr.ccz". Null, with one log line, when the file is missing or cannot be decoded.
  std::shared_ptr<Texture2D> addImage(const std::string& path);
  // The texture already loaded for the path, or null.
  std::shared_ptr<Texture2D> textureForKey(const std::string& path) const;

  void removeTexture(const std::shared_ptr<Texture2D>& texture);
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  // Drops the textures that nothing outside the cache holds.
  void removeUnusedTextures();
  size_t textureCount() const;
  // The pixels the cached textures hold, width x height x 4 bytes each.
  size_t pixelBytes() const;

 private:
  friend os::Service<TextureCache>;
  TextureCache() = default;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
