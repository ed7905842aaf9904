#pragma once
// The engine's cache of GL state. Every change of the program in use, the blend function, the texture bound
// to each unit, the enabled vertex attributes and the scissor goes through these functions, so a state that is
// already set costs no GL call and the cache never disagrees with GL. Code that changes such state behind the
// cache (the shell's blit, a foreign library) calls invalidateStateCache() afterwards; the renderer does so at the
// start of every frame.
//
// Each of these functions that changes or forgets state first draws the textured quads queued by
// quad_batcher.h, so queued quads always draw with the state they were queued with and before whatever comes next.
//
// The cache also holds the current projection (points to clip space), which the renderer sets for the device
// framebuffer and a render texture replaces while it is drawn into, and counts draw calls. Main thread only.
#include <GLES2/gl2.h>

#include <cstdint>
#include <optional>

#include "engine/geometry.h"

namespace engine {

struct BlendFunc {
  GLenum src = GL_ONE;
  GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc&) const = default;

  // The default: textures hold premultiplied alpha.
  static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc straightAlpha() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
  // (GL_ONE, GL_ZERO) switches blending off altogether.
  static constexpr BlendFunc disabled() { return {GL_ONE, GL_ZERO}; }
};

// Attribute indices, fixed for every program: shader_program.h binds the built-in names to them before linking.
enum VertexAttrib : GLuint {
  kVertexAttribPosition = 0,
  kVertexAttribColor = 1,
  kVertexAttribTexCoords = 2,
};
enum VertexAttribFlags : unsigned {
  kVertexAttribFlagNone = 0,
  kVertexAttribFlagPosition = 1u << kVertexAttribPosition,
  kVertexAttribFlagColor = 1u << kVertexAttribColor,
  kVertexAttribFlagTexCoords = 1u << kVertexAttribTexCoords,
  kVertexAttribFlagPosColorTex = kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoords,
};

namespace gl {

void useProgram(GLuint program);
void deleteProgram(GLuint program);

void blendFunc(BlendFunc func);
inline void blendFunc(GLenum src, GLenum dst) { blendFunc(BlendFunc{src, dst}); }

// Binds on unit 0, or on the given unit (making it the active unit when it is not).
void bindTexture2D(GLuint texture);
void bindTexture2DN(GLuint unit, GLuint texture);
void deleteTexture(GLuint texture);

// Enables exactly the attributes in `flags` (VertexAttribFlags), disabling the other cached ones.
void enableVertexAttribs(unsigned flags);

// The scissor test and its box, in pixels of the framebuffer being drawn into (origin bottom-left). Clipping
// nodes switch it on around their subtree and off afterwards. A box of negative size is refused (as GL does).
void setScissorTest(bool enabled);
bool scissorTestEnabled();  // asks the GL when the cache has forgotten it
void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
// The pixels [left, right) x [bottom, top), origin bottom-left.
struct PixelBox {
  GLint left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return right <= left || top <= bottom; }
  PixelBox intersection(const PixelBox& other) const;
  bool operator==(const PixelBox&) const = default;
};
inline void scissor(const PixelBox& box) { scissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom); }
// The box last given to scissor(), as given; none once the cache has forgotten it.
std::optional<PixelBox> scissorBox();
// A box's width or height that reaches past any target's right or top edge.
inline constexpr GLsizei kBeyondAnyTarget = 1 << 16;

// Where the device's pixels land in the framebuffer being drawn into: one to one in the device framebuffer and in
// render textures; scaled into the letterbox when a window's frame is drawn straight into the window. Scissor
// boxes, line widths and point sizes are given in device pixels and carried through it.
struct PixelMapping {
  float x = 0, y = 0;            // the device image's bottom-left corner, in framebuffer pixels
  float scaleX = 1, scaleY = 1;  // framebuffer pixels per device pixel
  bool operator==(const PixelMapping&) const = default;
};
const PixelMapping& pixelMapping();
void setPixelMapping(const PixelMapping& mapping);

// Forgets every cached value, so each next call reaches GL.
void invalidateStateCache();

// Points to clip space for whatever framebuffer is being drawn into.
const AffineTransform& projection();
void setProjection(const AffineTransform& projection);
// The orthographic 2D projection of a target `size` points wide and high, origin bottom-left.
AffineTransform orthographic(Size size);
// The column-major 4x4 of modelView followed by the projection, for the built-in matrix uniform.
void modelViewProjection(const AffineTransform& modelView, float out[16]);

// Draw calls go through these so they are counted.
void drawArrays(GLenum mode, GLint first, GLsizei count);
void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
uint64_t drawCallCount();

// The largest line width the GL accepts, for clamping (GLES2 leaves widths above 1 to the implementation).
float clampLineWidth(float width);

}  // namespace gl
}  // namespace engine
