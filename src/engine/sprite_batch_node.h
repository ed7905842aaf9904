#pragma once
// Draws all its sprites as one run of quads: one draw call, which neighbours with the same texture, program and
// blend function share. Its children are sprites showing regions of the batch's texture; they keep every node
// property (transform, z-order, visibility, colour, opacity, flips, frames) and may have sprite children of
// their own, which join the batch in drawing order. The batch's blend function applies to
// all of them; a child's own blend function and shader are not used while it is batched. A sprite showing
// another texture cannot join the batch: it is left out (logged once per batch).
#include <memory>
#include <string>
#include <vector>

#include "engine/gl_state.h"
#include "engine/node.h"
#include "engine/quad.h"
#include "engine/sprite.h"
#include "engine/texture2d.h"

namespace engine {

class SpriteBatchNode : public Node {
 public:
  // `capacity` is the number of quads to reserve room for; the batch grows as needed.
  static std::shared_ptr<SpriteBatchNode> createWithTexture(std::shared_ptr<Texture2D> texture, size_t capacity = 29);
  // An image file through the texture cache; null, with one log line, when it cannot be loaded.
  static std::shared_ptr<SpriteBatchNode> create(const std::string& imageFile, size_t capacity = 29);

  SpriteBatchNode(std::shared_ptr<Texture2D> texture, size_t capacity);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
  BlendFunc blendFunc() const { return blendFunc_; }
  void setBlendFunc(BlendFunc blendFunc) { blendFunc_ = blendFunc; }

  // The batch is drawn as a whole: visiting it transforms every sprite's corners into the batch's space and
  // queues them together.
  void visit(Renderer& renderer) override;
  void draw(Renderer& renderer) override;

 private:
  // Appends the node's subtree in drawing order; `toBatch` maps the node's space into the batch's.
  void collect(const Node& node, const AffineTransform& toBatch);
  void appendQuad(const Sprite& sprite, const AffineTransform& toBatch);

  std::shared_ptr<Texture2D> texture_;
  BlendFunc blendFunc_ = BlendFunc::premultiplied();
  std::vector<QuadVertex> vertices_;
  bool reportedForeignTexture_ = false;
};

}  // namespace engine
