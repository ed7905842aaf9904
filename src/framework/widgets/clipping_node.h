#pragma once
// A node that clips everything it draws (itself and its children) to a rectangle with the GL scissor test, for
// scrolling panels. The rectangle is given in the node's own coordinates; its size in pixels follows the node's
// own uniform scale (setScale) and the content scale, its position the node's place in the world. Only the
// node's own scale enters the size: a parent's scale or any rotation does not.
//
// Clipping nodes do not nest: an inner one switches the scissor test off when it is done.
#include <memory>

#include "engine/node.h"

namespace framework::widgets {

class ClippingNode : public engine::Node {
 public:
  static std::shared_ptr<ClippingNode> clippingNodeWithRect(engine::Rect rect);
  explicit ClippingNode(engine::Rect rect);

  // The rectangle in the node's coordinates, in points.
  engine::Rect clippingRegionInNodeCoordinates() const { return clippingRegionInNodeCoordinates_; }
  engine::Rect clippingRegion() const { return clippingRegionInNodeCoordinates_; }
  // Stores the rectangle, makes its size the node's content size, and works out the pixel rectangle with the
  // content scale and the node's current scale x and y.
  void setClippingRegion(engine::Rect region);
  // The rectangle in pixels with the node's scale: what the scissor box is made of.
  engine::Rect clippingRegionInPixels() const { return clippingRegion_; }

  // The uniform scale also rescales the pixel rectangle; scaleX or scaleY alone do not, until the next
  // setScale or setClippingRegion.
  void setScale(float scale) override;
  void visit(engine::Renderer& renderer) override;

 private:
  engine::Rect clippingRegionInNodeCoordinates_;
  engine::Rect clippingRegion_;
};

}  // namespace framework::widgets
