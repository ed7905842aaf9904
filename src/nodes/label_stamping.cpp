#include "nodes/label_stamping.h"

#include <cmath>

namespace label_stamping {

void stampAround(engine::LabelTTF& stamp, engine::RenderTexture& target, int count, float radius,
                 engine::Vec2 centre) {
  const int step = 360 / count;
  for (int degrees = 0; degrees < 360; degrees += step) {
    const double a = degrees * 0.017453292;
    stamp.setPosition(static_cast<float>(centre.x + radius * std::sin(a)),
                      static_cast<float>(centre.y + radius * std::cos(a)));
    stamp.visit(target.renderer());
  }
}

void showImage(engine::LabelTTF& label, const engine::RenderTexture& image) {
  const auto& texture = image.texture();
  label.setDisplayFrame(engine::SpriteFrame::createWithTexture(texture, {{0, 0}, texture->contentSize()}));
  label.setFlipY(true);
  texture->setAntiAliasTexParameters();
}

}  // namespace label_stamping
