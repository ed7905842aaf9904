#include "game/coloured_label.h"

namespace game {

std::shared_ptr<nodes::DoubleStrokedLabel> colouredLabel(const std::string& text, float fontSize,
                                                         engine::Color3B textColor, float innerOutline,
                                                         float outerOutline) {
  // A new label has no outlines yet, so setting them bakes the image, with the colour already in place.
  auto label = std::make_shared<nodes::DoubleStrokedLabel>(text, "Gomo", fontSize);
  label->setTextImage(engine::LabelTTF::create(text, "Gomo", fontSize));
  label->setTextColor(textColor);
  label->setString(text, innerOutline, engine::Color3B::white(), outerOutline, engine::Color3B::black());
  return label;
}

}  // namespace game
