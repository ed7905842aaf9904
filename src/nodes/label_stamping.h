#pragma once
// What the outlined labels share: stamping a label around a circle into a render texture, and showing a
// baked render texture as a label's image.
#include <memory>

#include "engine/label_ttf.h"
#include "engine/render_texture.h"

namespace nodes {

namespace label_stamping {

// Draws `stamp` `count` times into the render texture being drawn, at angles 0, 360/count, ... degrees,
// each at centre + (radius sin a, radius cos a).
void stampAround(engine::LabelTTF& stamp, engine::RenderTexture& target, int count, float radius, engine::Vec2 centre);

// Shows the baked image, kept in the engine's image atlas, as the label's frame, upright (render textures are
// stored bottom-up) and with linear filtering. Returns the frame shown.
std::shared_ptr<engine::SpriteFrame> showImage(engine::LabelTTF& label, engine::RenderTexture& image);
// The same for an image showImage() stored before.
void showStoredImage(engine::LabelTTF& label, const std::shared_ptr<engine::SpriteFrame>& frame);

}  // namespace label_stamping

}  // namespace nodes
