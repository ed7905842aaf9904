/*
 * Clips its children to a rectangle given in node coordinates by enabling the scissor test around
 * the normal visit. The rectangle is turned into pixels with the content scale factor and the
 * node's own scale whenever the region or the scale is set.
 */
#include "framework/widgets/clipping_node.h"

#include "engine/director.h"
#include "engine/gl_state.h"

namespace framework::widgets {

std::shared_ptr<ClippingNode> ClippingNode::clippingNodeWithRect(engine::Rect rect) {
  return std::make_shared<ClippingNode>(rect);
}

ClippingNode::ClippingNode(engine::Rect rect) { setClippingRegion(rect); }

void ClippingNode::setClippingRegion(engine::Rect region) {
  clippingRegionInNodeCoordinates_ = region;
  setContentSize(region.size);
  const float f = engine::Director::instance().contentScaleFactor();
  const float sx = scaleX(), sy = scaleY();
  // Example: an origin of (10, 20) with a factor of 2 and a scale of 1.5 gives a pixel offset of
  // (30, 60).
  clippingRegion_ = {region.origin.x * f * sx, region.origin.y * f * sy, region.size.width * f * sx,
                     region.size.height * f * sy};
}

void ClippingNode::setScale(float scale) {
  Node::setScale(scale);
  setClippingRegion(clippingRegionInNodeCoordinates_);
}

void ClippingNode::visit(engine::Renderer& renderer) {
  engine::gl::setScissorTest(true);
  // The node's world origin, in points, is scaled to pixels and added to the precomputed offset.
  const engine::Point p = convertToWorldSpace({0, 0});
  const float f = engine::Director::instance().contentScaleFactor();
  engine::gl::scissor(
      static_cast<GLint>(f * p.x + clippingRegion_.origin.x), static_cast<GLint>(f * p.y + clippingRegion_.origin.y),
      static_cast<GLsizei>(clippingRegion_.size.width), static_cast<GLsizei>(clippingRegion_.size.height));
  Node::visit(renderer);
  // The scissor test is switched off after the children are drawn, so nodes drawn later are not
  // clipped.
  engine::gl::setScissorTest(false);
}

}  // namespace framework::widgets
