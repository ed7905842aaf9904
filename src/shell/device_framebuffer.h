#pragma once
// The framebuffer of device pixels the game draws into, and the blit that scales it into the window.
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace shell {

class DeviceFramebuffer {
 public:
  bool create(int width, int height);  // needs a current GL context
  void destroy();
  GLuint framebuffer() const { return framebuffer_; }
  void bind() const;
  // Draws the device image letterboxed into a window of the given pixel size (framebuffer 0).
  void presentInto(int windowWidth, int windowHeight);
  // Top-down RGBA8 rows of the device image.
  std::vector<uint8_t> readPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool createBlitProgram();
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, texture_ = 0, program_ = 0, vertexBuffer_ = 0;
};

// The letterbox: the largest rectangle of the device's aspect that fits the window, centred.
struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;  // in window pixels, origin top-left
};
Letterbox letterboxFor(int deviceWidth, int deviceHeight, int windowWidth, int windowHeight);

}  // namespace shell
