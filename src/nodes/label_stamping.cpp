/*
 * Stamps a label in a ring for outline bakes, and shows a baked image, kept in the image atlas, as
 * a label's frame.
 */
#include "nodes/label_stamping.h"

#include <cmath>

#include "engine/image_atlas.h"

namespace nodes {

namespace label_stamping {

void stampAround(engine::LabelTTF& stamp, engine::RenderTexture& target, int count, float radius, engine::Vec2 centre) {
  // With 12 stamps the step is 30 degrees; with 18 it is 20.
  const int step = 360 / count;
  for (int degrees = 0; degrees < 360; degrees += step) {
    // Converts degrees to radians. Using sin for x and cos for y puts angle 0 straight above the
    // centre.
    const double a = degrees * 0.017453292;
    stamp.setPosition(static_cast<float>(centre.x + radius * std::sin(a)),
                      static_cast<float>(centre.y + radius * std::cos(a)));
    stamp.visit(target.renderer());
  }
}

std::shared_ptr<engine::SpriteFrame> showImage(engine::LabelTTF& label, engine::RenderTexture& image) {
  auto frame = engine::ImageAtlas::instance().add(image);
  showStoredImage(label, frame);
  return frame;
}

void showStoredImage(engine::LabelTTF& label, const std::shared_ptr<engine::SpriteFrame>& frame) {
  label.setDisplayFrame(frame);
  label.setFlipY(true);
  frame->texture()->setAntiAliasTexParameters();
}

}  // namespace label_stamping

}  // namespace nodes
