/*
 * Implements menu items and the menu that drives them from touches. A MenuItem runs its block when
 * activated, and a MenuItemSprite keeps up to three image children and shows at most one of them
 * after every selection, enable or image change. Menu registers for targeted touches while on
 * stage and tracks one touch at a time. touchBegan picks an item and claims the touch, touchMoved
 * moves the selection between items, and touchEnded unselects and activates the item still under
 * the touch.
 */
#include "engine/menu.h"

#include "engine/director.h"

namespace engine {

// --- MenuItem ---

std::shared_ptr<MenuItem> MenuItem::create(Block block) { return std::make_shared<MenuItem>(std::move(block)); }

// Items are placed by their centre.
MenuItem::MenuItem(Block block) : block_(std::move(block)) { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
  if (!enabled_ || !block_) return;
  // Holds the item while the block runs, so a block that removes the item from its menu, dropping
  // the parent's reference, does not destroy it mid-call.
  std::shared_ptr<Node> keepAlive = weak_from_this().lock();
  // Calling the copy keeps the std::function alive even if the block calls setBlock and replaces
  // block_ while it executes.
  Block block = block_;  // the block may replace itself
  block(*this);
}

// --- MenuItemSprite ---

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                       std::shared_ptr<Node> disabled, Block block) {
  return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                          std::move(block));
}

MenuItemSprite::MenuItemSprite(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                               std::shared_ptr<Node> disabled, Block block)
    : MenuItem(std::move(block)) {
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setNormalImage(std::move(normal));
  setSelectedImage(std::move(selected));
  setDisabledImage(std::move(disabled));
}

// Shared by the three image setters. Passing the current image does nothing, and the old image is
// removed with cleanup. The new one is pinned at the item's bottom-left so it covers the content
// rectangle, and visibility is then recomputed. Passing null only empties the slot.
void MenuItemSprite::replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image) {
  if (slot == image) return;
  if (slot) removeChild(slot.get(), true);
  slot = std::move(image);
  if (slot) {
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot);
  }
  showImages();
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Node> image) {
  replaceImage(normal_, std::move(image));
  // The item takes the normal image's size, so its anchor offset and touch box follow that image;
  // with no normal image the size is zero.
  setContentSize(normal_ ? normal_->contentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(std::shared_ptr<Node> image) { replaceImage(selected_, std::move(image)); }

void MenuItemSprite::setDisabledImage(std::shared_ptr<Node> image) { replaceImage(disabled_, std::move(image)); }

// The disabled image wins when the item is disabled; the selected image wins when the item is
// enabled and pressed. A missing image falls back to normal, so a disabled item with no disabled
// image shows its normal image.
void MenuItemSprite::showImages() {
  Node* shown = normal_.get();
  if (!isEnabled() && disabled_) {
    shown = disabled_.get();
  } else if (isEnabled() && isSelected() && selected_) {
    shown = selected_.get();
  }
  // Every other image is hidden, so only the chosen one draws.
  for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
    if (image) image->setVisible(image == shown);
  }
}

// Each override updates the base state first, because showImages reads isSelected and isEnabled.
void MenuItemSprite::selected() {
  MenuItem::selected();
  showImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showImages();
}

// --- Menu ---

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items) {
  return std::make_shared<Menu>(items);
}

Menu::Menu(const std::vector<std::shared_ptr<MenuItem>>& items) {
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  for (const auto& item : items) addChild(item);
}

void Menu::onEnter() {
  Layer::onEnter();
  registerTargetedTouches(kHandlerPriority, true);
}

void Menu::onExit() {
  // Unselects any pressed item before leaving, so a touch still held when the menu goes off stage
  // leaves no item shown as selected and the next touch can begin.
  endTracking();
  unregisterTouches();
  Layer::onExit();
}

std::shared_ptr<MenuItem> Menu::itemForTouch(const Touch& touch) const {
  for (const auto& child : children()) {
    auto item = std::dynamic_pointer_cast<MenuItem>(child);
    // Hidden and disabled items are skipped. The first hit in drawing order wins, so among
    // overlapping items the one drawn first is chosen.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->worldBoundingBox().containsPoint(touch.location)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
  // Only one touch is tracked at a time; returning false leaves the touch to other handlers.
  if (tracking_ || !enabled_ || !isVisibleOnScreen()) return false;
  selectedItem_ = itemForTouch(touch);
  if (!selectedItem_) return false;
  tracking_ = true;
  selectedItem_->selected();
  return true;
}

void Menu::touchMoved(const Touch& touch) {
  if (!tracking_) return;
  std::shared_ptr<MenuItem> item = itemForTouch(touch);
  // Moving off every item clears the selection but keeps tracking, so sliding back onto an item
  // selects it again.
  if (item == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = item;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(const Touch&) {
  if (!tracking_) return;
  // The selection is taken and tracking is cleared before activate, so a block that hides, removes
  // or re-enters the menu finds it idle. Releasing away from every item activates nothing.
  std::shared_ptr<MenuItem> item = std::move(selectedItem_);
  tracking_ = false;
  if (!item) return;
  item->unselected();
  item->activate();
}

void Menu::touchCancelled(const Touch&) { endTracking(); }

// Also called from onExit; with nothing selected it only clears tracking_.
void Menu::endTracking() {
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = nullptr;
  tracking_ = false;
}

}  // namespace engine
