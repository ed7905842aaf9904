#pragma once
// The entries of the carousel list (ScrollList): ScrollItem, one entry with the node it shows, and
// ScrollItemBadge, a small decoration drawn on that node the first time it comes on screen.
#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace framework::widgets {

enum ScrollItemBadgeType {
  ScrollItemBadgeCheck = 1,   // the sprite frame "CheckIcon.png"
  ScrollItemBadgeNumber = 2,  // "%d" of value
  ScrollItemBadgeCount = 3,   // "x %d" of value
  ScrollItemBadgeText = 4,    // the text of string
  ScrollItemBadgeFrame = 5,   // the sprite frame named by string, at the badge's scale
};

struct ScrollItemBadge {
  float scale = 1.0f;                                       // of a picture badge
  int type = 0;                                             // ScrollItemBadgeType; any other value draws nothing
  engine::Color3B color = engine::Color3B::black();         // text badges
  engine::Color3B outlineColor = engine::Color3B::black();  // text badges
  std::string string;   // the text of a text badge, the frame name of a picture badge
  int outlineSize = 0;  // points; below 1 no outline
  int value = 0;
  float x = 0, y = 0;  // phone points from the centre of the item's node, times the device ratio when placed

  // The badge's node: a sprite, an outlined label in `font` at 10 x ratio points, or null for an unknown type.
  // A frame the sprite-frame cache does not hold gives an empty sprite.
  std::shared_ptr<engine::Node> makeNode(const std::string& font, float ratio) const;
};

class ScrollItem {
 public:
  virtual ~ScrollItem() = default;

  // The display name; a subclass gives its entries names, the base has none.
  virtual std::string name() const { return {}; }
  // Both compare the names as localizedCaseInsensitiveCompare does, for sorting a list's entries.
  std::weak_ordering compareNames(const ScrollItem& other) const;
  std::weak_ordering compareValues(const ScrollItem& other) const { return compareNames(other); }

  // A sprite node (or subclass) or an animated skeleton node; the list skips an entry with any other node.
  std::shared_ptr<engine::Node> item;
  std::vector<std::shared_ptr<ScrollItemBadge>> badges;
  float scale = 1.0f;  // on top of the list's content scale
  bool drawn = false;  // the badges are on the node
};

}  // namespace framework::widgets
