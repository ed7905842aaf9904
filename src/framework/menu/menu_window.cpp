/*
 * Creates sub-window entries, which start enabled, and finds a window's button by a linear scan of
 * `buttons`.
 */
#include "framework/menu/menu_window.h"

namespace framework::menu {

std::shared_ptr<MenuWindowSubWindow> MenuWindowSubWindow::subWindowForItem(
    std::shared_ptr<SubWindowWithTouch> subWindow, std::string name) {
  auto entry = std::make_shared<MenuWindowSubWindow>();
  entry->subWindow = std::move(subWindow);
  entry->name = std::move(name);
  return entry;
}

std::shared_ptr<MenuWindowButton> MenuWindow::buttonForName(const std::string& name) const {
  for (const auto& button : buttons) {
    // The comparison is exact and case-sensitive, and with duplicate names the earlier entry in
    // `buttons` wins.
    if (button->name == name) return button;
  }
  return nullptr;
}

}  // namespace framework::menu
