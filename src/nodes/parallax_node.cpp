#include "nodes/parallax_node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine/gl_state.h"
#include "engine/renderer.h"
#include "nodes/rectangle_sprite.h"

namespace nodes {

namespace {

// The first pixel row, counted from the target's bottom, that `child`'s ground leaves uncovered: below it, each
// pixel is painted by one of its opaque rectangles after everything drawn before the child. 0 when it has none.
// `parentToTarget` carries the parallax node's space into the target's points.
int groundRows(const engine::Node& child, const engine::AffineTransform& parentToTarget) {
  if (!child.isVisible()) return 0;
  const engine::AffineTransform childToTarget = child.nodeToParentTransform().concat(parentToTarget);
  const float pixelsPerPoint = engine::Director::instance().contentScaleFactor();
  int rows = 0;
  for (const auto& node : child.children()) {
    const auto* ground = dynamic_cast<const RectangleSprite*>(node.get());
    // Drawn with blending off only when solid and fully opaque (RectangleSprite::draw).
    if (!ground || !ground->isVisible() || !ground->solid() || ground->opacity() / 255.f * ground->color4F().a < 1)
      continue;
    const engine::AffineTransform toTarget = ground->nodeToParentTransform().concat(childToTarget);
    const engine::AffineTransform toClip = toTarget.concat(engine::gl::projection());
    if (toClip.b != 0 || toClip.c != 0) continue;
    const engine::Size size = ground->rectSize();
    const engine::Vec2 cornerA = toClip.apply(engine::Vec2{0, 0}),
                       cornerB = toClip.apply(engine::Vec2{size.width, size.height});
    if (std::min(cornerA.x, cornerB.x) > -1 || std::max(cornerA.x, cornerB.x) < 1 ||
        std::min(cornerA.y, cornerB.y) > -1)
      continue;
    const float top =
        std::max(toTarget.apply(engine::Vec2{0, 0}).y, toTarget.apply(engine::Vec2{size.width, size.height}).y);
    // A row's pixels are the rectangle's when their centres lie below its top; one row less leaves room for the
    // rounding of the GL's vertex maths and of a window's scaling.
    rows = std::max(rows, static_cast<int>(std::floor(top * pixelsPerPoint)) - 1);
  }
  return rows;
}

}  // namespace

void ParallaxNode::setParallaxY(float y) {
  _parallaxY = y;
  for (const auto& child : children()) {
    if (auto* layer = dynamic_cast<ParallaxLayer*>(child.get())) {
      layer->setPosition(layer->position().x, -(y * layer->speedMultiplier()));
    }
  }
}

void ParallaxNode::visit(engine::Renderer& renderer) {
  if (!isVisible()) return;
  if (engine::gl::scissorTestEnabled()) {
    Node::visit(renderer);
    return;
  }
  renderer.pushMatrix();
  renderer.multiplyMatrix(nodeToParentTransform());
  const auto& layers = children();
  // hidden[i]: the pixel rows from the bottom that the layers after layer i paint over.
  std::vector<int> hidden(layers.size());
  int front = 0;
  for (size_t i = layers.size(); i-- > 0;) {
    hidden[i] = front;
    front = std::max(front, groundRows(*layers[i], renderer.currentMatrix()));
  }
  int boxBottom = 0;  // the scissor box in force starts at this row; 0 for none
  auto visitLayer = [&](size_t i) {
    if (hidden[i] != boxBottom) {
      if (boxBottom == 0) engine::gl::setScissorTest(true);
      if (hidden[i] == 0) engine::gl::setScissorTest(false);
      else engine::gl::scissor(0, hidden[i], engine::gl::kBeyondAnyTarget, engine::gl::kBeyondAnyTarget);
      boxBottom = hidden[i];
    }
    layers[i]->visit(renderer);
  };
  size_t i = 0;
  for (; i < layers.size() && layers[i]->zOrder() < 0; ++i) visitLayer(i);
  draw(renderer);  // draws nothing: the node only holds its layers
  for (; i < layers.size(); ++i) visitLayer(i);
  if (boxBottom != 0) engine::gl::setScissorTest(false);
  renderer.popMatrix();
}

}  // namespace nodes
