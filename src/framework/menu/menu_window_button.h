#pragma once
// One button of a window: either an engine menu item, whose enabled state the window stack switches, or a
// bare rectangle (in the owner's GL coordinates) that runs an operation of a target when activated.
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/menu_item.h"
#include "framework/menu/weak_action.h"

namespace framework::menu {

class MenuWindowButton {
 public:
  static std::shared_ptr<MenuWindowButton> buttonForItem(std::shared_ptr<engine::MenuItem> item, std::string name);
  template <class T>
  static std::shared_ptr<MenuWindowButton> buttonForArea(engine::Rect area, void (T::*selector)(),
                                                         const std::shared_ptr<T>& target, std::string name) {
    return buttonForArea(area, WeakAction(target, selector), std::move(name));
  }
  static std::shared_ptr<MenuWindowButton> buttonForArea(engine::Rect area, WeakAction action, std::string name);

  // An item button hands the activation to its item (which ignores it while disabled); an area button runs
  // its operation while the target exists.
  void activate();
  // The item's enabled flag (when there is an item) and `enabled`.
  void setEnableStatus(bool enabled);

  std::string name;
  std::shared_ptr<engine::MenuItem> button;  // none for an area button
  engine::Rect selectionArea;                // all zero for an item button
  WeakAction action;                         // the area button's operation on its target
  bool enabled = true;                       // remembered enabled state, kept by the window stack
  std::shared_ptr<void> userObject;          // free for the owner
};

}  // namespace framework::menu
