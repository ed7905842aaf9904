#include "engine/quad_batcher.h"

#include <algorithm>
#include <vector>

#include "engine/shader_cache.h"
#include "engine/shader_program.h"

namespace engine::gl {
namespace {

struct Queue {
  bool batching = true;
  QuadDrawState state;
  // In clip space, six per quad: the two triangles a strip of its four corners gives, in the strip's order.
  // Plain triangles rather than indexed ones: llvmpipe draws them markedly faster.
  std::vector<QuadVertex> vertices;
};

constexpr Color4B kUntinted{255, 255, 255, 255};

Queue& queue() {
  static Queue instance;
  return instance;
}

// The reference path: the quads in their node's space, the GL applying the model-view, one strip each.
void drawNow(std::span<const QuadVertex> vertices, const AffineTransform& modelView, const QuadDrawState& state) {
  state.program->setUniformsForBuiltins(modelView);
  blendFunc(state.blend);
  bindTexture2D(state.texture);
  for (size_t first = 0; first + 4 <= vertices.size(); first += 4) {
    setQuadVertexAttributes(&vertices[first]);
    drawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
}

}  // namespace

void drawQuads(std::span<const QuadVertex> vertices, const AffineTransform& modelView, const QuadDrawState& state) {
  if (!state.program || state.texture == 0 || vertices.size() < 4) return;
  Queue& q = queue();
  if (!q.batching) {
    drawNow(vertices, modelView, state);
    return;
  }
  if (!q.vertices.empty() && !(q.state == state)) flushQuads();
  q.state = state;
  // The product the GL would form for u_MVPMatrix, applied here in the same order of operations: a batched
  // vertex lands on the very position it would have drawn alone.
  const AffineTransform toClip = modelView.concat(projection());
  for (size_t first = 0; first + 4 <= vertices.size(); first += 4) {
    QuadVertex corners[4];
    for (size_t i = 0; i < 4; ++i) {
      corners[i] = vertices[first + i];
      corners[i].position = toClip.apply(corners[i].position);
    }
    for (size_t corner : {0, 1, 2, 2, 1, 3}) q.vertices.push_back(corners[corner]);
  }
}

void flushQuads() {
  Queue& q = queue();
  if (q.vertices.empty()) return;
  // Taken out of the queue first: the state calls below flush on entry, and must find nothing to draw.
  std::vector<QuadVertex> vertices;
  vertices.swap(q.vertices);
  // A run of quads none of which is tinted skips the standard program's tint: multiplying by white changes
  // nothing. (Split at every change of tint, a run of mixed quads would no longer be one call.)
  ShaderProgram* program = q.state.program;
  ShaderCache& shaders = ShaderCache::instance();
  if (program == shaders.programForKey(kShaderPositionTextureColor).get() &&
      std::all_of(vertices.begin(), vertices.end(), [](const QuadVertex& v) { return v.color == kUntinted; }))
    program = shaders.programForKey(kShaderPositionTexture).get();
  program->setUniformsForClipSpaceVertices();
  blendFunc(q.state.blend);
  bindTexture2D(q.state.texture);
  setQuadVertexAttributes(vertices.data());
  drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  // The storage serves the next run of quads.
  vertices.clear();
  q.vertices.swap(vertices);
}

void setQuadBatching(bool enabled) {
  flushQuads();
  queue().batching = enabled;
}

bool quadBatching() { return queue().batching; }

}  // namespace engine::gl
