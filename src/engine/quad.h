#pragma once
// The vertex layout of textured, coloured quads (sprites, batches, labels): 20 bytes per vertex, bound to the
// built-in attributes a_position (2 floats), a_color (4 normalised bytes) and a_texCoord (2 floats).
#include "engine/geometry.h"

namespace engine {

struct TexCoord {
  float u = 0, v = 0;
};

struct QuadVertex {
  Vec2 position;
  Color4B color;
  TexCoord texCoords;
};
static_assert(sizeof(QuadVertex) == 20);

// The four corners in triangle-strip order: bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex bl, br, tl, tr;
};

// Points the three built-in attributes at an array of QuadVertex (client memory) and enables them.
void setQuadVertexAttributes(const QuadVertex* vertices);

}  // namespace engine
