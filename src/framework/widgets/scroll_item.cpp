/*
 * Turns a ScrollItemBadge into the engine node drawn on an item, and orders items by display name.
 * makeNode chooses by type. It returns either a sprite showing a frame from the shared
 * sprite-frame cache, or a stroked label whose text badgeText formats from the badge's value or
 * string. compareNames passes both names to localizedCaseInsensitiveCompare.
 */
#include "framework/widgets/scroll_item.h"

#include <cstdio>

#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "framework/widgets/localized_compare.h"
#include "nodes/stroked_label.h"

namespace framework::widgets {

namespace {

std::shared_ptr<engine::Node> frameSprite(const std::string& frameName) {
  auto sprite = engine::Sprite::create();
  sprite->setDisplayFrame(engine::SpriteFrameCache::instance().spriteFrameByName(frameName));
  return sprite;
}

std::string badgeText(const ScrollItemBadge& badge) {
  // 32 chars hold "x " plus any 32-bit int with its sign and terminator, and snprintf truncates
  // rather than write past the buffer.
  char text[32];
  switch (badge.type) {
    case ScrollItemBadgeNumber:
      std::snprintf(text, sizeof text, "%d", badge.value);
      return text;
    case ScrollItemBadgeCount:
      std::snprintf(text, sizeof text, "x %d", badge.value);
      return text;
    default:
      return badge.string;
  }
}

}  // namespace

std::shared_ptr<engine::Node> ScrollItemBadge::makeNode(const std::string& font, float ratio) const {
  switch (type) {
    case ScrollItemBadgeCheck:
      return frameSprite("CheckIcon.png");
    case ScrollItemBadgeNumber:
    case ScrollItemBadgeCount:
    case ScrollItemBadgeText: {
      const std::string text = badgeText(*this);
      // The text size follows the device ratio: ratio 2 gives 20-point text.
      auto label = nodes::StrokedLabel::create(text, font, 10 * ratio);
      // The outline comes from setting the same text again with size and colour, so below 1 the
      // label keeps none.
      if (outlineSize >= 1) label->setString(text, outlineSize, outlineColor);
      label->setColor(color);
      return label;
    }
    case ScrollItemBadgeFrame: {
      auto sprite = frameSprite(string);
      sprite->setScale(scale);
      return sprite;
    }
    default:
      return nullptr;
  }
}

std::weak_ordering ScrollItem::compareNames(const ScrollItem& other) const {
  return localizedCaseInsensitiveCompare(name(), other.name());
}

}  // namespace framework::widgets
