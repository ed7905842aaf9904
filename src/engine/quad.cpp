/*
 * Binds the position, colour and texture-coordinate attributes to client memory laid out as
 * QuadVertex, the one vertex format sprites, batches and labels share.
 */
#include "engine/quad.h"

#include <cstddef>

#include "engine/gl_state.h"

namespace engine {

void setQuadVertexAttributes(const QuadVertex* vertices) {
  gl::enableVertexAttribs(kVertexAttribFlagPosColorTex);
  // A byte pointer, so offsetof can pick each member; the 20-byte stride then steps from vertex to
  // vertex.
  const auto* base = reinterpret_cast<const char*>(vertices);
  glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        base + offsetof(QuadVertex, position));
  glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                        base + offsetof(QuadVertex, color));
  glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        base + offsetof(QuadVertex, texCoords));
}

}  // namespace engine
