#pragma once
// A window of the window stack: its node, its buttons and touch areas, behaviour flags, the operation to
// run whenever it comes to the top, and the menu whose atlases it needs. The owner creates it, sets its node,
// fills the lists and flags and pushes it; from then on the stack switches `buttonsEnabled`, each button's
// `enabled` and each sub-window entry's `enabled`.
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "framework/menu/menu_model.h"
#include "framework/menu/menu_window_button.h"
#include "framework/menu/subwindow_with_touch.h"
#include "framework/menu/weak_action.h"

namespace framework::menu {

// One touch area of a window, with a name and whether it is registered with the layer.
struct MenuWindowSubWindow {
  static std::shared_ptr<MenuWindowSubWindow> subWindowForItem(std::shared_ptr<SubWindowWithTouch> subWindow,
                                                               std::string name);

  std::string name;
  std::shared_ptr<SubWindowWithTouch> subWindow;
  bool enabled = true;
};

struct MenuWindow {
  // The first button of the name, or null.
  std::shared_ptr<MenuWindowButton> buttonForName(const std::string& name) const;
  void clearSubWindows() { subWindows.clear(); }

  int type = 0;  // free for the owner
  std::vector<std::shared_ptr<MenuWindowButton>> buttons;
  std::vector<std::shared_ptr<MenuWindowSubWindow>> subWindows;
  std::shared_ptr<engine::Node> window;  // the node shown for the window
  std::weak_ptr<Menu> menu;              // the menu whose atlases the window needs
  engine::Rect rect;                     // free for the owner
  bool generalButtons = false;           // switching this window's buttons also switches the layer's own
  bool generalPause = true;              // free for the owner
  bool buttonsEnabled = true;            // kept by the stack
  bool listsEnabled = true;              // free for the owner
  bool clearOnSubwindowEnter = false;    // hide every child of `window` while another window covers it
  int event = 0;                         // free for the owner
  WeakAction method;                     // run on its target (the caller) whenever the window becomes the top
  std::weak_ptr<void> userData;          // free for the owner
};

}  // namespace framework::menu
