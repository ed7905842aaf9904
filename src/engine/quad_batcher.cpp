#include "engine/quad_batcher.h"

#include <algorithm>
#include <vector>

#include "engine/shader_program.h"

namespace engine::gl {
namespace {

// 16-bit indices reach 65536 vertices: longer runs go out in calls of this many quads.
constexpr size_t kQuadsPerDraw = 65536 / 4;

struct Queue {
  bool batching = true;
  QuadDrawState state;
  std::vector<QuadVertex> vertices;  // in clip space
  std::vector<GLushort> indices;     // per quad the two triangles a strip of its four corners gives
};

Queue& queue() {
  static Queue instance;
  return instance;
}

void ensureIndices(Queue& q, size_t quads) {
  for (size_t quad = q.indices.size() / 6; quad < quads; ++quad) {
    const auto first = static_cast<GLushort>(quad * 4);
    for (GLushort corner : {0, 1, 2, 2, 1, 3}) q.indices.push_back(static_cast<GLushort>(first + corner));
  }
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
  const size_t count = vertices.size() / 4 * 4;
  for (size_t i = 0; i < count; ++i) {
    QuadVertex vertex = vertices[i];
    vertex.position = toClip.apply(vertex.position);
    q.vertices.push_back(vertex);
  }
}

void flushQuads() {
  Queue& q = queue();
  if (q.vertices.empty()) return;
  // Taken out of the queue first: the state calls below flush on entry, and must find nothing to draw.
  std::vector<QuadVertex> vertices;
  vertices.swap(q.vertices);
  const size_t quads = vertices.size() / 4;
  ensureIndices(q, std::min(quads, kQuadsPerDraw));
  q.state.program->setUniformsForClipSpaceVertices();
  blendFunc(q.state.blend);
  bindTexture2D(q.state.texture);
  for (size_t start = 0; start < quads; start += kQuadsPerDraw) {
    const size_t count = std::min(kQuadsPerDraw, quads - start);
    setQuadVertexAttributes(&vertices[start * 4]);
    drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, q.indices.data());
  }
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
