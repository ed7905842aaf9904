/*
 * Immediate-mode drawing of points, lines and polygons with the one-colour shader program. The
 * draw colour and point size live in a function-local static shared by all calls. Line width goes
 * straight to GL. Each draw sets up the program, uniforms and vertex pointer in prepare, then
 * issues one draw call. Nothing is drawn when the program is unavailable or there are no vertices.
 */
#include "engine/draw_primitives.h"

#include "engine/gl_state.h"
#include "engine/renderer.h"
#include "engine/shader_cache.h"

namespace engine::primitives {
namespace {

struct State {
  Color4F color{1, 1, 1, 1};
  float pointSize = 1;
};

State& state() {
  static State instance;
  return instance;
}

// Prepares the one-colour program for vertices in the node's space; false when it is unavailable.
bool prepare(const Renderer& renderer, const Vec2* vertices, Color4F color) {
  auto program = ShaderCache::instance().programForKey(kShaderPositionUColor);
  if (!program) return false;
  program->setUniformsForBuiltins(renderer.currentMatrix());
  glUniform4f(program->colorLocation(), color.r, color.g, color.b, color.a);
  // Point size is multiplied by the vertical factor of the GL pixel mapping.
  glUniform1f(program->pointSizeLocation(), state().pointSize * gl::pixelMapping().scaleY);
  gl::enableVertexAttribs(kVertexAttribFlagPosition);
  // The attribute points at the caller's array, which GL reads during the draw call below. So
  // local arrays such as those in drawLine and drawRect are enough.
  glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), vertices);
  return true;
}

void drawVertices(const Renderer& renderer, GLenum mode, const Vec2* vertices, size_t count, Color4F color) {
  // Zero vertices skips even the program setup.
  if (count == 0 || !prepare(renderer, vertices, color)) return;
  gl::drawArrays(mode, 0, static_cast<GLsizei>(count));
}

}  // namespace

void setDrawColor(Color4F color) { state().color = color; }
Color4F drawColor() { return state().color; }
void setLineWidth(float width) { glLineWidth(gl::clampLineWidth(width * gl::pixelMapping().scaleY)); }
void setPointSize(float size) { state().pointSize = size; }

void drawPoint(const Renderer& renderer, Vec2 point) { drawPoints(renderer, &point, 1); }

void drawPoints(const Renderer& renderer, const Vec2* points, size_t count) {
  drawVertices(renderer, GL_POINTS, points, count, state().color);
}

void drawLine(const Renderer& renderer, Vec2 from, Vec2 to) {
  const Vec2 line[2] = {from, to};
  drawVertices(renderer, GL_LINES, line, 2, state().color);
}

void drawPoly(const Renderer& renderer, const Vec2* vertices, size_t count, bool closed) {
  drawVertices(renderer, closed ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, count, state().color);
}

void drawSolidPoly(const Renderer& renderer, const Vec2* vertices, size_t count, Color4F color) {
  // Fewer than three vertices cannot form a triangle, so nothing is drawn. The fan spans from the
  // first vertex, which fills only convex polygons correctly.
  if (count < 3) return;
  drawVertices(renderer, GL_TRIANGLE_FAN, vertices, count, color);
}

void drawRect(const Renderer& renderer, Vec2 origin, Vec2 destination) {
  // The corners go around the rectangle in order, so the loop and the fan follow its edges.
  const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  drawPoly(renderer, corners, 4, true);
}

void drawSolidRect(const Renderer& renderer, Vec2 origin, Vec2 destination, Color4F color) {
  const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  drawSolidPoly(renderer, corners, 4, color);
}

}  // namespace engine::primitives
