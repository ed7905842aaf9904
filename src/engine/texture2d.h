#pragma once
// A GL texture of RGBA8888 pixels. Images may be decoded on any thread; the GL texture itself is made on the
// main thread: at once when created there, else at the first use on the main thread or by an unhurried task on
// the main queue (one a frame), whichever comes first. Textures made from images are premultiplied (straight-alpha
// images are converted), so they draw with the default blend function.
#include <GLES2/gl2.h>

#include <memory>
#include <mutex>
#include <optional>

#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class Texture2D : public std::enable_shared_from_this<Texture2D> {
 public:
  static std::shared_ptr<Texture2D> create(Image image);
  // An uninitialised texture of the given pixel size, for render targets. Main thread.
  static std::shared_ptr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh);
  // A texture whose pixels stay undefined until written (setSubImage), so memory is taken only where written:
  // for textures of which only written parts are ever drawn. Main thread.
  static std::shared_ptr<Texture2D> createUnwritten(int pixelsWide, int pixelsHigh);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // The GL texture; main thread only. 0 when no GL context was available.
  GLuint name();
  int pixelsWide() const { return pixelsWide_; }
  int pixelsHigh() const { return pixelsHigh_; }
  Size contentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
  // The size in points: pixels divided by the content scale the texture was made for.
  Size contentSize() const { return contentSizeInPixels() / contentScale_; }
  float contentScale() const { return contentScale_; }
  bool hasPremultipliedAlpha() const { return true; }

  // Replaces the pixels of a region (image rows top to bottom from row y), premultiplied as given. Main thread.
  void setSubImage(int x, int y, const Image& image);

  // Linear filtering (the default) or nearest-pixel filtering. Main thread.
  void setAntiAliasTexParameters();
  void setAliasTexParameters();
  bool antiAliased() const { return antiAliased_; }

 private:
  Texture2D(int pixelsWide, int pixelsHigh, float contentScale);
  void upload();  // main thread, under mutex_, with pending_ set
  void applyFilter();

  const int pixelsWide_;
  const int pixelsHigh_;
  const float contentScale_;
  std::mutex mutex_;
  std::optional<Image> pending_;  // pixels waiting for the main thread
  GLuint name_ = 0;
  bool antiAliased_ = true;
};

}  // namespace engine
