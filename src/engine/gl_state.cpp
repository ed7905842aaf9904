/*
 * A single process-wide Cache mirrors GL state so each setter skips GL calls that would change
 * nothing; kUnknown or a false *Known flag makes the next request reach GL. Every setter, and
 * invalidateStateCache, first flushes the quad batcher. scissor() converts device-pixel boxes to
 * framebuffer pixels through the current PixelMapping, keeping both the box as given and the box
 * applied. The draw wrappers count calls and run the driver inside an os::SystemLibraryAllocations
 * scope.
 */
#include "engine/gl_state.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/quad_batcher.h"
#include "os/leak_checker.h"

namespace engine::gl {
namespace {

constexpr GLuint kUnknown = ~0u;
// Units at or above this count are ignored by bindTexture2DN without any GL call.
constexpr int kTextureUnits = 8;

struct Cache {
  GLuint program = kUnknown;
  bool blendKnown = false;
  BlendFunc blend;
  GLuint activeUnit = kUnknown;
  std::array<GLuint, kTextureUnits> textures;
  bool attribsKnown = false;
  unsigned attribs = 0;
  bool scissorTestKnown = false;
  bool scissorTest = false;
  bool scissorBoxKnown = false;
  std::array<GLint, 4> scissorBox{};  // as the GL has it
  PixelBox scissorBoxGiven;           // as scissor() was given it, in device pixels
  AffineTransform projection;
  PixelMapping pixels;
  uint64_t drawCalls = 0;

  // The texture slots start unknown, so the first bind on each unit reaches GL.
  Cache() { textures.fill(kUnknown); }
};

Cache& cache() {
  static Cache instance;
  return instance;
}

}  // namespace

void useProgram(GLuint program) {
  flushQuads();
  if (cache().program == program) return;
  cache().program = program;
  glUseProgram(program);
}

void deleteProgram(GLuint program) {
  flushQuads();
  // Forgetting the deleted program keeps a later program that reuses the same name from being
  // skipped as already in use.
  if (cache().program == program) cache().program = kUnknown;
  glDeleteProgram(program);
}

void blendFunc(BlendFunc func) {
  flushQuads();
  Cache& c = cache();
  if (c.blendKnown && c.blend == func) return;
  // Blending is switched off instead of setting (GL_ONE, GL_ZERO) as factors.
  if (func == BlendFunc::disabled()) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(func.src, func.dst);
  }
  c.blend = func;
  c.blendKnown = true;
}

void bindTexture2D(GLuint texture) { bindTexture2DN(0, texture); }

void bindTexture2DN(GLuint unit, GLuint texture) {
  flushQuads();
  Cache& c = cache();
  if (unit >= kTextureUnits) return;
  if (c.textures[unit] == texture) return;
  c.textures[unit] = texture;
  // The active unit stays wherever the last bind left it, so binding unit 2 and then unit 0 costs
  // two glActiveTexture calls.
  if (c.activeUnit != unit) {
    c.activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  glBindTexture(GL_TEXTURE_2D, texture);
}

void deleteTexture(GLuint texture) {
  flushQuads();
  // Each unit that holds the deleted texture is forgotten, not only unit 0.
  for (GLuint& bound : cache().textures) {
    if (bound == texture) bound = kUnknown;
  }
  glDeleteTextures(1, &texture);
}

void enableVertexAttribs(unsigned flags) {
  flushQuads();
  Cache& c = cache();
  // Only these three attributes are toggled; other bits in flags are stored but reach no GL call.
  for (GLuint index : {kVertexAttribPosition, kVertexAttribColor, kVertexAttribTexCoords}) {
    const unsigned bit = 1u << index;
    const bool wanted = flags & bit;
    // While the cache is unknown, each attribute gets an explicit enable or disable.
    if (c.attribsKnown && wanted == bool(c.attribs & bit)) continue;
    if (wanted) {
      glEnableVertexAttribArray(index);
    } else {
      glDisableVertexAttribArray(index);
    }
  }
  c.attribs = flags;
  c.attribsKnown = true;
}

void setScissorTest(bool enabled) {
  flushQuads();
  Cache& c = cache();
  if (c.scissorTestKnown && c.scissorTest == enabled) return;
  if (enabled) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  c.scissorTest = enabled;
  c.scissorTestKnown = true;
}

bool scissorTestEnabled() {
  Cache& c = cache();
  if (!c.scissorTestKnown) {
    c.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    c.scissorTestKnown = true;
  }
  return c.scissorTest;
}

void scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  flushQuads();
  // GL refuses a negative size and keeps its box; so does the cache.
  if (width < 0 || height < 0) return;
  Cache& c = cache();
  const PixelMapping& m = c.pixels;
  std::array<GLint, 4> box{x, y, width, height};
  // With the identity mapping the box goes to GL as given.
  if (!(m == PixelMapping{})) {
    // The framebuffer pixels whose centres the device box covers, as the rasteriser decides coverage.
    auto edge = [](float at) { return static_cast<GLint>(std::lround(at)); };
    // Each edge is rounded on its own, so adjacent boxes meet without gap or overlap. Example:
    // mapping x = 100, scaleX = 2 and x = 10, width = 5 give left 120 and width 10.
    const GLint left = edge(m.x + x * m.scaleX), bottom = edge(m.y + y * m.scaleY);
    box = {left, bottom, edge(m.x + (x + width) * m.scaleX) - left, edge(m.y + (y + height) * m.scaleY) - bottom};
  }
  // The given box is recorded before the early return, so scissorBox() reports it even when the GL
  // box is unchanged.
  c.scissorBoxGiven = {x, y, x + width, y + height};
  if (c.scissorBoxKnown && c.scissorBox == box) return;
  glScissor(box[0], box[1], box[2], box[3]);
  c.scissorBox = box;
  c.scissorBoxKnown = true;
}

std::optional<PixelBox> scissorBox() {
  const Cache& c = cache();
  // After invalidation the given box is still stored, but none is reported.
  if (!c.scissorBoxKnown) return std::nullopt;
  return c.scissorBoxGiven;
}

PixelBox PixelBox::intersection(const PixelBox& other) const {
  // The result can come out empty (right <= left); callers check empty().
  return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
          std::min(top, other.top)};
}

// The projection, pixel mapping and draw count are kept, since they are not GL state.
void invalidateStateCache() {
  flushQuads();
  Cache& c = cache();
  c.scissorTestKnown = false;
  c.scissorBoxKnown = false;
  c.program = kUnknown;
  c.blendKnown = false;
  c.activeUnit = kUnknown;
  c.textures.fill(kUnknown);
  c.attribsKnown = false;
}

const PixelMapping& pixelMapping() { return cache().pixels; }
void setPixelMapping(const PixelMapping& mapping) {
  flushQuads();
  cache().pixels = mapping;
}

const AffineTransform& projection() { return cache().projection; }
void setProjection(const AffineTransform& projection) {
  flushQuads();
  cache().projection = projection;
}

AffineTransform orthographic(Size size) {
  // A zero or negative size returns identity rather than dividing by zero.
  if (size.width <= 0 || size.height <= 0) return AffineTransform::identity();
  // Example: for 480x320, x = 0 maps to -1 and x = 480 to 2 / 480 * 480 - 1 = 1.
  return {2 / size.width, 0, 0, 2 / size.height, -1, -1};
}

void modelViewProjection(const AffineTransform& modelView, float out[16]) {
  // The modelView applies first, then the projection.
  modelView.concat(cache().projection).toMatrix4(out);
}

// The driver compiles what a draw needs on first use and keeps some of it in its own globals until exit.
void drawArrays(GLenum mode, GLint first, GLsizei count) {
  {
    os::SystemLibraryAllocations driver;
    glDrawArrays(mode, first, count);
  }
  // The count rises after the GL call, outside the allocation scope.
  ++cache().drawCalls;
}

void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  {
    os::SystemLibraryAllocations driver;
    glDrawElements(mode, count, type, indices);
  }
  ++cache().drawCalls;
}

uint64_t drawCallCount() { return cache().drawCalls; }

float clampLineWidth(float width) {
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
  // The std::max keeps the upper bound at or above the lower, which std::clamp requires.
  return std::clamp(width, range[0], std::max(range[0], range[1]));
}

}  // namespace engine::gl
