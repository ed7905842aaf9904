#pragma once
// Textured quads (sprites, batches, labels, skeleton attachments) are not drawn one call each. A quad is
// queued, already carried into clip space by its node's model-view and the projection (computed as the GL would
// compute it from u_MVPMatrix), and consecutive quads with the same program, texture and blend function go out
// together in one draw call. The queue is drawn before anything else can reach the GL, so the order of the
// frame and its pixels are those of drawing every quad alone:
//   - a quad with another state;
//   - any call of gl_state.h that changes or forgets state (program, blend, textures, vertex attributes,
//     scissor, projection), so a node that draws on its own or sets uniforms (which it does after using its
//     program) never runs ahead of the queue, and a deleted texture or program is never drawn after;
//   - render-texture begin, end and reading, and the end of a frame (the GL renderer flushes there).
// Code that touches the GL directly without going through gl_state.h first calls flushQuads().
//
// With batching off every quad is drawn at once in its node's space, the GL applying the model-view: the
// reference the batched frames are compared with. Main thread only.
#include <GLES2/gl2.h>

#include <span>

#include "engine/gl_state.h"
#include "engine/quad.h"

namespace engine {

class ShaderProgram;

// How quads are drawn. The program reads the built-in attributes, u_texture (unit 0) and u_MVPMatrix, which it
// only multiplies a_position by.
struct QuadDrawState {
  ShaderProgram* program = nullptr;
  GLuint texture = 0;
  BlendFunc blend;
  bool operator==(const QuadDrawState&) const = default;
};

namespace gl {

// Queues quads: four vertices each, in triangle-strip order, in the space of `modelView`. A vertex count that
// is not a multiple of four drops the rest; a state without program or texture draws nothing.
void drawQuads(std::span<const QuadVertex> vertices, const AffineTransform& modelView, const QuadDrawState& state);
inline void drawQuad(const Quad& quad, const AffineTransform& modelView, const QuadDrawState& state) {
  drawQuads({&quad.bl, 4}, modelView, state);
}

// Draws whatever is queued, now.
void flushQuads();

// On by default.
void setQuadBatching(bool enabled);
bool quadBatching();

}  // namespace gl
}  // namespace engine
