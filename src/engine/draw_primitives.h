#pragma once
// Immediate drawing of points, lines and polygons in the node space of the node being drawn (the renderer's
// current matrix), with the standard one-colour program. The colour is used as given and blended with the
// blend function currently set (through gl_state.h); the outlines use the draw colour and line width set here.
// Main thread, inside a draw.
#include <cstddef>

#include "engine/geometry.h"

namespace engine {

class Renderer;

namespace primitives {

// The colour of points, lines and outlines (four floats, 0 to 1).
void setDrawColor(Color4F color);
Color4F drawColor();
// Line width in pixels, clamped to what the GL supports.
void setLineWidth(float width);
// Point size in pixels.
void setPointSize(float size);

void drawPoint(const Renderer& renderer, Vec2 point);
void drawPoints(const Renderer& renderer, const Vec2* points, size_t count);
void drawLine(const Renderer& renderer, Vec2 from, Vec2 to);
// The outline through the vertices, closed back to the first when asked.
void drawPoly(const Renderer& renderer, const Vec2* vertices, size_t count, bool closed);
// A filled convex polygon in the given colour.
void drawSolidPoly(const Renderer& renderer, const Vec2* vertices, size_t count, Color4F color);
void drawRect(const Renderer& renderer, Vec2 origin, Vec2 destination);
void drawSolidRect(const Renderer& renderer, Vec2 origin, Vec2 destination, Color4F color);

}  // namespace primitives
}  // namespace engine
