#include "engine/sprite_batch_node.h"

#include <algorithm>

#include "engine/renderer.h"
#include "engine/shader_cache.h"
#include "engine/texture_cache.h"
#include "platform/log.h"

namespace engine {
namespace {

// 16-bit indices reach 65536 vertices: larger batches are sent in chunks of this many quads.
constexpr size_t kQuadsPerDraw = 65536 / 4;

}  // namespace

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(std::shared_ptr<Texture2D> texture,
                                                                    size_t capacity) {
  return std::make_shared<SpriteBatchNode>(std::move(texture), capacity);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& imageFile, size_t capacity) {
  auto texture = TextureCache::instance().addImage(imageFile);
  if (!texture) return nullptr;
  return createWithTexture(std::move(texture), capacity);
}

SpriteBatchNode::SpriteBatchNode(std::shared_ptr<Texture2D> texture, size_t capacity) : texture_(std::move(texture)) {
  vertices_.reserve(capacity * 4);
}

void SpriteBatchNode::visit(Renderer& renderer) {
  if (!isVisible()) return;
  renderer.pushMatrix();
  renderer.multiplyMatrix(nodeToParentTransform());
  draw(renderer);
  renderer.popMatrix();
}

void SpriteBatchNode::collect(const Node& node, const AffineTransform& toBatch) {
  const auto& children = node.children();
  auto child = children.begin();
  auto visitChild = [&] {
    const Node& c = **child++;
    if (c.isVisible()) collect(c, c.nodeToParentTransform().concat(toBatch));
  };
  while (child != children.end() && (*child)->zOrder() < 0) visitChild();
  if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) appendQuad(*sprite, toBatch);
  while (child != children.end()) visitChild();
}

void SpriteBatchNode::appendQuad(const Sprite& sprite, const AffineTransform& toBatch) {
  if (!sprite.texture()) return;
  if (sprite.texture() != texture_) {
    if (!reportedForeignTexture_) platform::log("#Error: a sprite batch holds a sprite of another texture");
    reportedForeignTexture_ = true;
    return;
  }
  const Quad& quad = sprite.quad();
  for (const QuadVertex* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
    QuadVertex vertex = *corner;
    vertex.position = toBatch.apply(corner->position);
    vertices_.push_back(vertex);
  }
}

void SpriteBatchNode::draw(Renderer& renderer) {
  if (!texture_) return;
  vertices_.clear();
  for (const auto& child : children()) {
    if (child->isVisible()) collect(*child, child->nodeToParentTransform());
  }
  const size_t quads = vertices_.size() / 4;
  const GLuint textureName = texture_->name();
  auto program = ShaderCache::instance().programForKey(kShaderPositionTextureColor);
  if (quads == 0 || textureName == 0 || !program) return;

  const size_t indexedQuads = std::min(quads, kQuadsPerDraw);
  for (size_t q = indices_.size() / 6; q < indexedQuads; ++q) {
    const auto first = static_cast<GLushort>(q * 4);
    for (GLushort corner : {0, 1, 2, 1, 3, 2}) indices_.push_back(static_cast<GLushort>(first + corner));
  }

  program->setUniformsForBuiltins(renderer.currentMatrix());
  gl::blendFunc(blendFunc_);
  gl::bindTexture2D(textureName);
  for (size_t start = 0; start < quads; start += kQuadsPerDraw) {
    const size_t count = std::min(kQuadsPerDraw, quads - start);
    setQuadVertexAttributes(&vertices_[start * 4]);
    gl::drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, indices_.data());
  }
}

}  // namespace engine
