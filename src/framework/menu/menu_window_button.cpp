/*
 * Builds window buttons of both kinds and dispatches their activation and enabled state: an item
 * button defers to its engine menu item, and an area button calls its stored weak action.
 */
#include "framework/menu/menu_window_button.h"

namespace framework::menu {

std::shared_ptr<MenuWindowButton> MenuWindowButton::buttonForItem(std::shared_ptr<engine::MenuItem> item,
                                                                  std::string name) {
  auto button = std::make_shared<MenuWindowButton>();
  button->button = std::move(item);
  button->name = std::move(name);
  return button;
}

std::shared_ptr<MenuWindowButton> MenuWindowButton::buttonForArea(engine::Rect area, WeakAction action,
                                                                  std::string name) {
  auto button = std::make_shared<MenuWindowButton>();
  // Only the area is set, so `button` stays null, and that is what sends activate() down the
  // action path.
  button->selectionArea = area;
  button->action = std::move(action);
  button->name = std::move(name);
  return button;
}

void MenuWindowButton::activate() {
  if (button) {
    auto item = button;  // the item's block may drop this button
    item->activate();
    return;
  }
  action();
}

void MenuWindowButton::setEnableStatus(bool value) {
  // `enabled` is stored for area buttons too; for them it is the only record of the state.
  if (button) button->setEnabled(value);
  enabled = value;
}

}  // namespace framework::menu
