/*
 * Constructors set a background's relative size to one by one, centred, and an area button's size
 * to minus one.
 */
#include "framework/menu/menu_model.h"

namespace framework::menu {

MenuBackground::MenuBackground() {
  relativeSize = {1, 1};
  anchorPoint = {0.5f, 0.5f};
  relativePosition = {0.5f, 0.5f};
}

MenuAreaButton::MenuAreaButton() {
  size = {-1, -1};  // no absolute size
}

}  // namespace framework::menu
