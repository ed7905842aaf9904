/*
 * Owns a texture-backed framebuffer at the device's pixel size and a shader program with a
 * full-screen quad that copy it, scaled and letterboxed, into the window's framebuffer 0. create
 * needs a current GL context and builds the texture, the framebuffer and then the blit program;
 * destroy frees whatever handles are non-zero and zeroes them, so it can follow a partial create
 * or be called twice. letterboxFor is also what maps window points back to device points for
 * input.
 */
#include "shell/device_framebuffer.h"

#include <algorithm>

#include "os/leak_checker.h"
#include "os/log.h"

namespace shell {
namespace {

// The quad's corners -1..1 become texture coordinates 0..1; corner (-1,-1) samples the texture's
// first row, GL's bottom row, so the image is drawn upright without a flip.
const char* kVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = a_position * 0.5 + 0.5;\n"
    "  gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "}\n";
// GLSL ES requires a default float precision in fragment shaders.
const char* kFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_image;\n"
    "void main() { gl_FragColor = texture2D(u_image, v_uv); }\n";

// Returns 0 on failure, after logging the compiler's message (cut to 512 bytes).
GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    os::logf("#Error: the window's blit shader does not compile: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Example: a 640x960 device in a 1920x1080 window has scales 3.0 and 1.125; the smaller wins,
// giving a 720x1080 box at x 600, y 0.
Letterbox letterboxFor(int deviceWidth, int deviceHeight, int windowWidth, int windowHeight) {
  // Any size of zero or less gives an all-zero box; callers take a zero width as nothing to map.
  if (deviceWidth <= 0 || deviceHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  const double scale =
      std::min(static_cast<double>(windowWidth) / deviceWidth, static_cast<double>(windowHeight) / deviceHeight);
  Letterbox box;
  // Adding 0.5 before truncating rounds to the nearest pixel.
  box.width = static_cast<int>(deviceWidth * scale + 0.5);
  box.height = static_cast<int>(deviceHeight * scale + 0.5);
  // Integer division puts an odd leftover pixel on the right or bottom bar.
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

bool DeviceFramebuffer::create(int width, int height) {
  width_ = width;
  height_ = height;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // No data: storage only; the clear below gives it defined contents.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear filtering smooths the scaled blit; clamping keeps edge texels from sampling the
  // opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    os::logf("#Error: the device framebuffer is incomplete (0x%x)", status);
    // Frees the texture and framebuffer made so far; width_ and height_ keep the requested size.
    destroy();
    return false;
  }
  // The new framebuffer is left bound and cleared to opaque black, so a read before any drawing
  // gives black.
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Success needs the blit program too.
  return createBlitProgram();
}

bool DeviceFramebuffer::createBlitProgram() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Must precede the link; index 0 is the attribute presentInto enables and points at the quad.
  glBindAttribLocation(program_, 0, "a_position");
  glLinkProgram(program_);
  // After the link the program keeps the compiled code; the shader objects are no longer needed.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    os::log("#Error: the window's blit program does not link");
    return false;
  }
  // Bottom-left, bottom-right, top-left, top-right: the order a triangle strip of two triangles
  // needs.
  const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void DeviceFramebuffer::destroy() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (program_) glDeleteProgram(program_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  // Zeroed handles make a second destroy, or a later create, start clean.
  framebuffer_ = texture_ = program_ = vertexBuffer_ = 0;
}

void DeviceFramebuffer::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The viewport must be the device size, since the window's viewport differs.
  glViewport(0, 0, width_, height_);
}

void DeviceFramebuffer::presentInto(int windowWidth, int windowHeight) {
  // The blit saves and restores the GL state it touches, so the engine's state caches stay true.
  GLint program = 0, arrayBuffer = 0, texture = 0, activeTexture = 0, blend = 0, enabled = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  // Unit 0 is made active before its binding is read, because that is the unit the blit binds to.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  blend = glIsEnabled(GL_BLEND);
  glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0, 0, 0, 1);
  // The whole window is cleared first, so the bars outside the letterbox are black.
  glClear(GL_COLOR_BUFFER_BIT);
  const Letterbox box = letterboxFor(width_, height_, windowWidth, windowHeight);
  // GL's viewport origin is bottom-left while the box's is top-left: in an 800-pixel-high window a
  // box at y 100 and 500 high starts at 800 - 100 - 500 = 200.
  glViewport(box.x, windowHeight - box.y - box.height, box.width, box.height);
  // Without blending the texture's alpha cannot mix with the cleared black; texels are copied as
  // they are.
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  {
    os::SystemLibraryAllocations driver;  // what the driver compiles for its first draw, kept in its globals
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  // Only disabled again when it was disabled before the blit.
  if (!enabled) glDisableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Restored after the texture binding, which had to be restored on unit 0.
  glActiveTexture(activeTexture);
  glUseProgram(program);
  if (blend) glEnable(GL_BLEND);
}

std::vector<uint8_t> DeviceFramebuffer::readPixels() const {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
  // Rows packed with no padding, so each row is exactly width times 4 bytes, as the buffer's size
  // assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // The framebuffer bound before the read is bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, previous);
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.data() + (height_ - 1 - y) * row, row, topDown.data() + y * row);
  return topDown;
}

}  // namespace shell
