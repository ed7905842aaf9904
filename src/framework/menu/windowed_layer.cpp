/*
 * Keeps a stack of menu windows over the layer, with the top at index 0. pushWindowToStack
 * switches the old top's buttons and touch areas off, registers the new window's menu atlases with
 * the asset service, adds its node and runs its method. popWindowStack undoes this for the top and
 * switches the next window back on. Each button's on/off state is remembered in its enabled flag,
 * so an enable restores what a disable switched off. A button without a node counts as active only
 * while it is in areaButtons_, and a touch area only while it is in _subWindows. The layer's own
 * sprite-frame atlases are counted apart from the asset service.
 */
#include "framework/menu/windowed_layer.h"

#include <algorithm>
#include <filesystem>

#include "data/asset_manager.h"
#include "engine/sprite_frame_cache.h"

namespace framework::menu {

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Removes only the first match and reports whether there was one.
template <class T>
bool erase(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// "dir/name.plist" -> "dir/name".
std::string withoutExtension(const std::string& name) {
  // replace_extension() with no argument drops the extension; a name without one is returned as it
  // is.
  return std::filesystem::path(name).replace_extension().string();
}

}  // namespace

WindowedLayer::WindowedLayer() {
  // Capacity only; the lists start empty.
  areaButtons_.reserve(3);
  _subWindows.reserve(3);
  generalButtons_.reserve(4);
}

WindowedLayer::~WindowedLayer() {
  // A dying screen only lets go of what the windows hold; uncovering them would run hooks and callbacks
  // against a layer that is half destroyed.
  for (const StackEntry& entry : windowStack_) {
    // Node and atlases only; buttons, touch areas and hooks are left untouched.
    detachWindowNode(*entry.window);
    releaseAtlases(entry);
  }
}

std::vector<std::shared_ptr<MenuWindow>> WindowedLayer::windowStack() const {
  std::vector<std::shared_ptr<MenuWindow>> windows;
  // A copy in stack order, top first.
  for (const StackEntry& entry : windowStack_) windows.push_back(entry.window);
  return windows;
}

void WindowedLayer::pushWindowToStack(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  if (!windowStack_.empty()) {
    const auto& top = windowStack_.front().window;
    disableButtonsForWindow(top);
    unregisterSubwindowsForWindow(top);
    if (top->clearOnSubwindowEnter) setChildrenVisible(*top, false);
  } else {
    // The first window on the stack: the screen switches off its own buttons.
    disableButtons();
  }
  StackEntry entry{window, {}};
  // menu is held weakly; when it is gone, no atlases are registered, and the entry records none
  // for the pop to release.
  if (auto menu = window->menu.lock()) {
    // The names are copied into the entry, so the pop releases exactly what this push registered.
    entry.atlases = menu->atlases;
    for (const auto& atlas : entry.atlases) data::AssetManager::instance().registerAtlas(atlas);
  }
  // Inserting at the front makes the new window index 0, the top.
  windowStack_.insert(windowStack_.begin(), std::move(entry));
  topWindowObject_ = window;
  // The node goes in before the window's method runs, so a window that the method pushes draws above it.
  if (window->window) addChild(window->window, kWindowZOrder, kWindowTag);
  window->method();
}

void WindowedLayer::popWindowStack() {
  if (windowStack_.empty()) return;
  // The copy keeps the window and its atlas names alive after the entry is erased below.
  const StackEntry entry = windowStack_.front();
  unregisterSubwindowsForWindow(entry.window);
  disableButtonsForWindow(entry.window);
  detachWindowNode(*entry.window);
  releaseAtlases(entry);
  windowStack_.erase(windowStack_.begin());

  if (windowStack_.empty()) {
    topWindowObject_.reset();
    enableButtons();
    return;
  }
  const auto next = windowStack_.front().window;
  topWindowObject_ = next;
  enableButtonsForWindow(next);
  registerSubwindowsForWindow(next);
  if (next->clearOnSubwindowEnter) setChildrenVisible(*next, true);
  // The hook runs before the uncovered window's method.
  runTopWindowEvents();
  next->method();
}

void WindowedLayer::clearWindowStack() {
  while (!windowStack_.empty()) popWindowStack();
}

void WindowedLayer::detachWindowNode(const MenuWindow& window) {
  // A node that is missing, or that belongs to another parent, is left alone.
  if (!window.window || window.window->parent() != this) return;
  if (auto kept = window.window->getChildByTag(1)) window.window->removeChild(kept.get(), false);
  removeChild(window.window.get(), true);
}

void WindowedLayer::releaseAtlases(const StackEntry& entry) {
  for (const auto& atlas : entry.atlases) data::AssetManager::instance().unregisterAtlas(atlas);
}

void WindowedLayer::setChildrenVisible(const MenuWindow& window, bool visible) {
  if (!window.window) return;
  for (const auto& child : window.window->children()) child->setVisible(visible);
}

// For example, with its window on, a button whose node is off is recorded as inactive. If its
// window is already off, the earlier record stands. A button without a node is recorded as active
// only when it was in areaButtons_.
void WindowedLayer::disableButton(const std::shared_ptr<MenuWindowButton>& button, bool switchedOn) {
  if (button->button) {
    if (button->button->isEnabled()) {
      button->enabled = true;
    } else if (switchedOn) {
      button->enabled = false;
    }
    button->button->setEnabled(false);
  } else if (erase(areaButtons_, button)) {
    button->enabled = true;
  } else if (switchedOn) {
    button->enabled = false;
  }
}

void WindowedLayer::enableButton(const std::shared_ptr<MenuWindowButton>& button) {
  // Only buttons recorded as active come back.
  if (!button->enabled) return;
  if (button->button) {
    button->button->setEnabled(true);
  } else if (!contains(areaButtons_, button)) {
    areaButtons_.push_back(button);
  }
}

void WindowedLayer::disableButtonsForWindow(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  for (const auto& button : window->buttons) disableButton(button, window->buttonsEnabled);
  if (window->generalButtons) {
    for (const auto& button : generalButtons_) disableButton(button, generalButtonsEnabled_);
    // Set after the loop, so every general button's record is taken against the state before this
    // disable.
    generalButtonsEnabled_ = false;
  }
  window->buttonsEnabled = false;
}

void WindowedLayer::enableButtonsForWindow(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  for (const auto& button : window->buttons) enableButton(button);
  if (window->generalButtons) {
    for (const auto& button : generalButtons_) enableButton(button);
    generalButtonsEnabled_ = true;
  }
  window->buttonsEnabled = true;
}

void WindowedLayer::unregisterSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  for (const auto& entry : window->subWindows) {
    const auto& area = entry->subWindow;
    if (!area) continue;
    // The router must not keep routing to an area that is no longer registered.
    if (router_.currentArea() == area) router_.setCurrentArea(nullptr);
    // The flag is cleared only for an area that was registered.
    if (erase(_subWindows, area)) entry->enabled = false;
  }
}

void WindowedLayer::registerSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  for (const auto& entry : window->subWindows) {
    const auto& area = entry->subWindow;
    // Null areas and areas already registered are skipped, so registering twice adds no
    // duplicates.
    if (!area || contains(_subWindows, area)) continue;
    entry->enabled = true;
    _subWindows.push_back(area);
  }
}

void WindowedLayer::finishSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window) {
  if (!window) return;
  for (const auto& entry : window->subWindows) {
    if (entry->subWindow) entry->subWindow->finish();
  }
}

void WindowedLayer::registerAtlas(const std::string& name) {
  // "a.plist" and "a" share one count.
  const std::string key = withoutExtension(name);
  auto it = atlases_.find(key);
  if (it != atlases_.end()) {
    it->second += 1;
    return;
  }
  engine::SpriteFrameCache::instance().addSpriteFramesWithFile(key + ".plist");
  atlases_[key] = 1;
}

void WindowedLayer::unregisterAtlas(const std::string& name) {
  const std::string key = withoutExtension(name);
  auto it = atlases_.find(key);
  if (it == atlases_.end()) return;
  // An unknown name is ignored; at a count of 1 the frames are removed and the name is forgotten.
  if (it->second >= 2) {
    it->second -= 1;
    return;
  }
  engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(key + ".plist");
  atlases_.erase(it);
}

std::optional<bool> WindowedLayer::routeTouchBegan(engine::Point glPoint) {
  // Only the start of a touch consults the registered areas; moves and ends go to the area the
  // router already holds.
  return router_.touchBegan(_subWindows, glPoint);
}

bool WindowedLayer::routeTouchMoved(engine::Point glPoint) { return router_.touchMoved(glPoint); }

bool WindowedLayer::routeTouchEnded(engine::Point glPoint) { return router_.touchEnded(glPoint); }

std::shared_ptr<MenuWindowButton> WindowedLayer::areaButtonForPoint(engine::Point glPoint) const {
  // Where selection areas overlap, the button earliest in areaButtons_ wins.
  for (const auto& button : areaButtons_) {
    if (touchAreaContainsPoint(button->selectionArea, glPoint)) return button;
  }
  return nullptr;
}

}  // namespace framework::menu
