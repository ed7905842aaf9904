#pragma once
// A menu: a layer of MenuItems that takes touches before the game's layers. On stage it registers with the
// touch dispatcher at priority kHandlerPriority (-128) and swallows the touches it claims.
//
// A touch is claimed when it begins on an item: the first visible, enabled item among the menu's children,
// in drawing order (z, then insertion order), whose bounding box in world space holds the touch. The item
// is shown selected while the touch stays on it; releasing on it activates it. A menu that is invisible,
// disabled, or under an invisible ancestor claims nothing. A menu has no anchor offset and is placed by
// its bottom-left corner, like a layer; it starts at (0, 0).
#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/menu_item.h"

namespace engine {

class Menu : public Layer {
 public:
  static constexpr int kHandlerPriority = -128;

  static std::shared_ptr<Menu> create(const std::vector<std::shared_ptr<MenuItem>>& items = {});
  explicit Menu(const std::vector<std::shared_ptr<MenuItem>>& items = {});

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void onEnter() override;
  void onExit() override;

  bool touchBegan(const Touch& touch) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;
  void touchCancelled(const Touch& touch) override;

 private:
  std::shared_ptr<MenuItem> itemForTouch(const Touch& touch) const;
  void endTracking();

  bool enabled_ = true;
  bool tracking_ = false;
  std::shared_ptr<MenuItem> selectedItem_;
};

}  // namespace engine
