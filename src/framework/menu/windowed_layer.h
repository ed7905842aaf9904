#pragma once
// A layer that shows a stack of windows over its own content. The top window is the active one; every
// window beneath has its buttons disabled and its touch areas unregistered, and may have its content hidden.
// The layer keeps the lists touch handling consults (the area buttons and touch areas that currently take
// touches), registers each window's menu atlases with the asset service while the window is on the stack,
// and counts sprite-frame atlases of its own. A screen derives from it, supplies its own buttons (in
// `generalButtons`) and hooks, and routes its touches through routeTouchBegan/Moved/Ended and
// areaButtonForPoint.
//
// Pushing a window neither enables its buttons nor registers its touch areas: the owner calls
// enableButtonsForWindow and registerSubwindowsForWindow for that where wanted.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/menu/menu_window.h"
#include "framework/menu/subwindow_with_touch.h"
#include "nodes/basic_layer.h"

namespace framework::menu {

class WindowedLayer : public nodes::BasicLayer {
 public:
  static constexpr int kWindowZOrder = 10;
  static constexpr int kWindowTag = 10;

  WindowedLayer();
  // Releases the windows still on the stack (their atlases and nodes) without running hooks or callbacks.
  ~WindowedLayer() override;

  // Push: the old top's buttons are disabled, its touch areas unregistered and, with clearOnSubwindowEnter,
  // its node's children hidden (or, onto an empty stack, the disableButtons hook runs); the menu's atlases are
  // registered; the window becomes the top, its node joins the layer (z 10, tag 10) and its method runs.
  void pushWindowToStack(const std::shared_ptr<MenuWindow>& window);
  // Pop: the top's touch areas and buttons are switched off, its node leaves the layer (its own child with
  // tag 1 is detached first, without cleanup), the atlases registered at its push are unregistered. A window
  // left on top gets its buttons and touch areas back, its node's children shown, then runTopWindowEvents and
  // its method; an emptied stack calls enableButtons. Nothing happens on an empty stack.
  void popWindowStack();
  void clearWindowStack();

  // Switch a window's buttons (and, for a generalButtons window, the layer's) off and on again, remembering
  // per button whether it was active: the following enable restores exactly the buttons that were active.
  void disableButtonsForWindow(const std::shared_ptr<MenuWindow>& window);
  void enableButtonsForWindow(const std::shared_ptr<MenuWindow>& window);
  // Add a window's touch areas to subWindows, or take them out.
  void registerSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window);
  void unregisterSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window);
  // finish() on each of the window's touch areas; the stack itself never calls it.
  void finishSubwindowsForWindow(const std::shared_ptr<MenuWindow>& window);

  // The layer's own sprite-frame atlases, counted by name without its extension: the first registration
  // loads "<name>.plist" into the sprite-frame cache, the last unregistration removes its frames.
  void registerAtlas(const std::string& name);
  void unregisterAtlas(const std::string& name);
  const std::map<std::string, int>& atlases() const { return atlases_; }

  // Touch routing over the registered touch areas (see subwindow_with_touch.h): the answer of the area that
  // took the touch, or nothing when it is the layer's own.
  std::optional<bool> routeTouchBegan(engine::Point glPoint);
  bool routeTouchMoved(engine::Point glPoint);
  bool routeTouchEnded(engine::Point glPoint);
  // The first active area button whose selection area holds the point, or null.
  std::shared_ptr<MenuWindowButton> areaButtonForPoint(engine::Point glPoint) const;

  // Index 0 is the top.
  std::vector<std::shared_ptr<MenuWindow>> windowStack() const;
  const std::shared_ptr<MenuWindow>& topWindowObject() const { return topWindowObject_; }
  const std::vector<std::shared_ptr<MenuWindowButton>>& areaButtons() const { return areaButtons_; }
  const std::vector<std::shared_ptr<SubWindowWithTouch>>& subWindows() const { return _subWindows; }
  const std::shared_ptr<SubWindowWithTouch>& currentSubWindow() const { return router_.currentArea(); }
  void setCurrentSubWindow(std::shared_ptr<SubWindowWithTouch> area) { router_.setCurrentArea(std::move(area)); }
  std::vector<std::shared_ptr<MenuWindowButton>>& generalButtons() { return generalButtons_; }

 protected:
  // A push onto an empty stack: the screen disables its own buttons.
  virtual void disableButtons() {}
  // A pop that leaves a window on top, before that window's method.
  virtual void runTopWindowEvents() {}
  // A pop that empties the stack: the screen enables its own buttons again.
  virtual void enableButtons() {}

 private:
  struct StackEntry {
    std::shared_ptr<MenuWindow> window;
    std::vector<std::string> atlases;  // registered at the push, unregistered at the pop
  };

  // The window's node leaves the layer; its own child with tag 1 is detached first, without cleanup.
  void detachWindowNode(const MenuWindow& window);
  static void releaseAtlases(const StackEntry& entry);
  static void setChildrenVisible(const MenuWindow& window, bool visible);
  // Switches one button off or on; `switchedOn` says whether its window (or the general buttons) was on.
  void disableButton(const std::shared_ptr<MenuWindowButton>& button, bool switchedOn);
  void enableButton(const std::shared_ptr<MenuWindowButton>& button);

  std::vector<StackEntry> windowStack_;
  std::shared_ptr<MenuWindow> topWindowObject_;
  std::vector<std::shared_ptr<MenuWindowButton>> areaButtons_;
  TouchAreaRouter router_;  // holds currentSubWindow
  std::vector<std::shared_ptr<SubWindowWithTouch>> _subWindows;
  std::vector<std::shared_ptr<MenuWindowButton>> generalButtons_;
  // Whether the general buttons are on: their record is taken only when they go off, whichever window
  // switches them, so two generalButtons windows cannot overwrite each other's record.
  bool generalButtonsEnabled_ = true;
  std::map<std::string, int> atlases_;
};

}  // namespace framework::menu
