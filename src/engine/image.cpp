#include "engine/image.h"

#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/image_file_limits.h"
#include "os/files.h"
#include "os/log.h"

namespace engine {

void Image::premultiply() {
  if (premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    for (size_t k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
  }
  premultiplied = true;
}

void Image::unpremultiply() {
  if (!premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) {
      pixels[i + k] = static_cast<uint8_t>(std::min(255u, (pixels[i + k] * 255u + a / 2) / a));
    }
  }
  premultiplied = false;
}

void Image::flipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = pixels.data() + y * row;
    uint8_t* bottom = pixels.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

namespace {

// No text, colour profile or other ancillary chunk of a texture comes near this; libpng refuses larger ones unread.
constexpr size_t kMaxChunkBytes = 1u << 20;

// libpng reports errors by longjmp. It jumps back into readHeader or readImage, which hold nothing that needs
// destroying; the pixels and everything else with a destructor live in their caller.
class PngReader {
 public:
  explicit PngReader(std::string_view bytes)
      : bytes_(bytes), png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads up to the image data and sets up straight-alpha RGBA8 rows. False when the file is not a PNG we take.
  bool readHeader(uint32_t& width, uint32_t& height) {
    if (png_ == nullptr || info_ == nullptr) return fail("out of memory");
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, this, onRead);
    png_set_user_limits(png_, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png_, kMaxChunkBytes);
    // A damaged file is refused whole: bad CRCs in any chunk, a bad zlib checksum, palette indices past the palette.
    png_set_crc_action(png_, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png_, 0);
    png_read_info(png_, info_);
    // Refused before the pixels are allocated: image data larger than the whole file could inflate to.
    height = png_get_image_height(png_, info_);
    if (uint64_t(height) * (png_get_rowbytes(png_, info_) + 1) > bytes_.size() * kMaxDeflateRatio)
      png_error(png_, "image data too short for its size");
    // Palette images are read as one index a byte and looked up here: libpng leaves indices past a short palette
    // unchecked at eight bits and after its own lookup.
    palette_ = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE;
    if (palette_) {
      png_set_packing(png_);
    } else {
      png_set_expand(png_);
      png_set_strip_16(png_);
      png_set_gray_to_rgb(png_);
      png_set_filler(png_, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    width = png_get_image_width(png_, info_);
    if (png_get_rowbytes(png_, info_) != size_t(width) * (palette_ ? 1 : 4)) png_error(png_, "unexpected row size");
    return true;
  }

  // Reads every row, then the rest of the file up to its end chunk, checking it too.
  bool readImage(png_bytepp rows) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_image(png_, rows);
    png_read_end(png_, nullptr);
    return true;
  }

  // Turns the palette indices at the start of each row into the RGBA pixels of the row, in place (right to left,
  // so no index is overwritten before it is read). False when an index lies past the palette.
  bool lookUpPalette(png_bytepp rows, uint32_t width, uint32_t height) {
    if (!palette_) return true;
    png_colorp colors = nullptr;
    int colorCount = 0;
    png_get_PLTE(png_, info_, &colors, &colorCount);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png_, info_, &alphas, &alphaCount, nullptr);
    for (uint32_t y = 0; y < height; ++y) {
      png_bytep row = rows[y];
      for (uint32_t x = width; x-- > 0;) {
        const int index = row[x];
        if (index >= colorCount) return fail("palette index past the palette");
        png_bytep pixel = row + size_t(x) * 4;
        pixel[0] = colors[index].red;
        pixel[1] = colors[index].green;
        pixel[2] = colors[index].blue;
        pixel[3] = index < alphaCount ? alphas[index] : 0xff;
      }
    }
    return true;
  }

  // Why the last read failed, with the warning libpng gave before it, if any (the limit a size broke, for one).
  std::string why() const { return warning_[0] == 0 ? error_ : std::string(error_) + " (" + warning_ + ")"; }

 private:
  bool fail(const char* message) {
    std::snprintf(error_, sizeof error_, "%s", message);
    return false;
  }

  static void onError(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->fail(message);
    png_longjmp(png, 1);
  }

  static void onWarning(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->warning_, sizeof reader->warning_, "%s", message);
  }

  static void onRead(png_structp png, png_bytep into, size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->bytes_.size() - reader->at_) png_error(png, "file cut short");
    std::memcpy(into, reader->bytes_.data() + reader->at_, length);
    reader->at_ += length;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool palette_ = false;
  char error_[160] = {};
  char warning_[160] = {};
};

}  // namespace

std::optional<Image> decodePNG(std::string_view bytes, const std::string& name) {
  PngReader reader(bytes);
  uint32_t width = 0, height = 0;
  Image image;
  std::vector<png_bytep> rows;
  bool read = reader.readHeader(width, height);
  if (read) {
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) rows.push_back(image.pixels.data() + size_t(y) * width * 4);
    read = reader.readImage(rows.data()) && reader.lookUpPalette(rows.data(), width, height);
  }
  if (!read) {
    os::logf("#Error: cannot decode image %s: %s", name.c_str(), reader.why().c_str());
    return std::nullopt;
  }
  return image;
}

bool writePNG(const Image& image, const std::filesystem::path& file) {
  Image straight = image;
  straight.unpremultiply();
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (image.width <= 0 || image.height <= 0 ||
      stbi_write_png_to_func(append, &bytes, straight.width, straight.height, 4, straight.pixels.data(),
                             straight.width * 4) == 0 ||
      !os::writeFileAtomically(file, bytes)) {
    os::logf("#Error: cannot write image %s", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace engine
