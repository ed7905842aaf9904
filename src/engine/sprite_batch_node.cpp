/*
 * Draws a batch's sprite subtree as one run of quads. Each frame, draw rebuilds the vertex list by
 * walking the children with collect. collect carries a transform into the batch's space down the
 * tree, and appendQuad copies each sprite's four corners with their positions mapped through it.
 * visit applies only the batch's own transform and never visits the children itself, so they are
 * drawn only through that list.
 */
#include "engine/sprite_batch_node.h"

#include "engine/quad_batcher.h"
#include "engine/renderer.h"
#include "engine/shader_cache.h"
#include "engine/texture_cache.h"
#include "os/log.h"

namespace engine {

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
  // Four vertices per quad, so `capacity` counts quads, not vertices.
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
    // An invisible node is skipped together with its whole subtree.
    const Node& c = **child++;
    if (c.isVisible()) collect(c, c.nodeToParentTransform().concat(toBatch));
  };
  while (child != children.end() && (*child)->zOrder() < 0) visitChild();
  // A node that is not a sprite adds no quad, but its children still join the batch.
  if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) appendQuad(*sprite, toBatch);
  while (child != children.end()) visitChild();
}

void SpriteBatchNode::appendQuad(const Sprite& sprite, const AffineTransform& toBatch) {
  if (!sprite.texture()) return;
  if (sprite.texture() != texture_) {
    // The flag limits the log to one line per batch, however many foreign-texture sprites it meets
    // across frames.
    if (!reportedForeignTexture_) os::log("#Error: a sprite batch holds a sprite of another texture");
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
  // Cleared so that the previous frame's quads are not drawn a second time.
  vertices_.clear();
  for (const auto& child : children()) {
    if (child->isVisible()) collect(*child, child->nodeToParentTransform());
  }
  // Every batched sprite uses the standard program, whatever shader the child has set.
  auto program = ShaderCache::instance().programForKey(kShaderPositionTextureColor);
  gl::drawQuads(vertices_, renderer.currentMatrix(), {program.get(), texture_->name(), blendFunc_});
}

}  // namespace engine
