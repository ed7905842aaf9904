#pragma once
// Decoded images: RGBA8888 pixels, rows top to bottom, as textures are made from and render textures read back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Grows without zeroing what it adds (resize), for pixels a decoder writes in full anyway: zeroing megabytes
// first costs a pass over them. Elements given a value (assign, a fill value) get it as usual.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
using PixelBytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

struct Image {
  int width = 0;
  int height = 0;
  PixelBytes pixels;  // width * height * 4 bytes
  bool premultiplied = false;

  // Multiplies colour by alpha once; an image that already is premultiplied stays as it is.
  void premultiply();
  // The inverse, for writing formats that hold straight alpha.
  void unpremultiply();
  void flipVertically();
};

// Decodes PNG bytes to straight-alpha RGBA (16-bit samples keep their high byte; gamma and colour profiles are not
// applied). Logs one line naming `name` and gives nothing on bad data: a bad CRC or zlib checksum, palette indices
// past the palette, a size above 8192 a side, or more image data than the file could inflate to (checked before the
// pixels are allocated).
std::optional<Image> decodePNG(std::string_view bytes, const std::string& name);
// Writes a PNG (straight alpha; a premultiplied image is converted) atomically. False, with a log line, on failure.
bool writePNG(const Image& image, const std::filesystem::path& file);

}  // namespace engine
