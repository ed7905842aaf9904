#pragma once
// The look shared by what the shell draws over the game (alerts, completion banners): white text outlined in
// black on a dark violet panel with a light edge, in the game's font.
#include <algorithm>
#include <memory>

#include "engine/geometry.h"
#include "engine/layer_color.h"

namespace app {

namespace overlay_style {

constexpr engine::Color4B kPanelEdge{150, 140, 160, 255};
constexpr engine::Color4B kPanel{46, 38, 66, 240};
constexpr engine::Color3B kText{255, 255, 255}, kOutline{0, 0, 0};
inline const char* const kFont = "Gomo";

// A plain coloured rectangle at the area.
inline std::shared_ptr<engine::LayerColor> box(engine::Color4B colour, engine::Rect area) {
  auto layer = engine::LayerColor::create(colour, area.size.width, area.size.height);
  layer->setPosition(area.origin);
  return layer;
}

// Scales the label down so it fits the width; it is never enlarged.
inline void fitWidth(engine::Node& label, float width) {
  label.setScale(std::min(1.0f, width / std::max(label.contentSize().width, 1.0f)));
}

}  // namespace overlay_style

}  // namespace app
