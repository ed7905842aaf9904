#pragma once
// The menus' coloured text: a "Gomo" label with a white inner and a black outer outline, baked once with its text
// colour.
#include <memory>
#include <string>

#include "nodes/double_stroked_label.h"

namespace game {

std::shared_ptr<nodes::DoubleStrokedLabel> colouredLabel(const std::string& text, float fontSize,
                                                         engine::Color3B textColor, float innerOutline,
                                                         float outerOutline);

}  // namespace game
