/*
 * Keeps a text label as a child of a sprite menu button and moves it with the button's press
 * state; each subclass supplies labelPosition. repositionLabel sets an absolute place:
 * labelPosition, lowered by kPressDepth while labelPressed_ is set. pressLabel moves the label
 * relative to where it is, and only when labelPressed_ changes. setEnabled swaps the label between
 * its own colour and the disabled colour, and lifts a label that was left pressed.
 */
#include "framework/menu/label_menu_item.h"

#include "engine/sprite.h"

namespace framework::menu {

namespace {
constexpr float kPressDepth = 1;  // points
}

LabelMenuItem::LabelMenuItem(std::shared_ptr<engine::Node> normal, std::shared_ptr<engine::Node> selected,
                             std::shared_ptr<engine::Node> disabled, Block block)
    : engine::MenuItemSprite(std::move(normal), std::move(selected), std::move(disabled), std::move(block)) {}

void LabelMenuItem::setLabel(std::shared_ptr<engine::LabelTTF> label) {
  // Setting the same label again would otherwise remove it and add it back.
  if (label == label_) return;
  // The old label leaves the item before the new one is added.
  if (label_) removeChild(label_.get(), true);
  label_ = std::move(label);
  if (label_) addChild(label_);
  repositionLabel();
}

void LabelMenuItem::setString(const std::string& text) {
  if (label_) label_->setString(text);
  repositionLabel();
}

engine::Point LabelMenuItem::normalImageCentre() const {
  const engine::Node* normal = normalImage();
  if (!normal) return {};
  // For a normal image at (10, 20) of size 100 x 40, the centre is (60, 40).
  const engine::Size size = normal->contentSize();
  return normal->position() + engine::Point{size.width / 2, size.height / 2};
}

void LabelMenuItem::repositionLabel() {
  if (!label_) return;
  // A label put back while pressed stays pressed, so that the release lifts it onto its place.
  label_->setPosition(labelPosition() - engine::Point{0, labelPressed_ ? kPressDepth : 0});
}

void LabelMenuItem::setPosition(engine::Vec2 position) {
  // The label is placed again after every move, because labelPosition reads the item's geometry.
  engine::MenuItemSprite::setPosition(position);
  repositionLabel();
}

void LabelMenuItem::selected() {
  // A disabled item skips both the base selection and the press, so the label stays where it is.
  if (!isEnabled()) return;
  engine::MenuItemSprite::selected();
  pressLabel(true);
}

void LabelMenuItem::unselected() {
  if (!isEnabled()) return;
  engine::MenuItemSprite::unselected();
  pressLabel(false);
}

void LabelMenuItem::pressLabel(bool pressed) {
  // Each move is relative, so a label its owner placed by hand comes back to exactly that place. Only a change
  // moves it: a release that follows the lift on re-enabling must not lift the label a second time.
  if (!label_ || pressed == labelPressed_) return;
  labelPressed_ = pressed;
  // A label at (60, 40) goes to (60, 39) on press and back to (60, 40) on release.
  label_->setPosition(label_->position() + engine::Point{0, pressed ? -kPressDepth : kPressDepth});
}

void LabelMenuItem::setEnabled(bool enabled) {
  const bool wasEnabled = isEnabled();
  // The colour is saved only on a real change from enabled to disabled. Otherwise a second
  // setEnabled(false) would overwrite the saved colour with the disabled colour.
  if (label_ && enabled != wasEnabled) {
    if (enabled) {
      label_->setColor(colorBackup_);
    } else {
      colorBackup_ = label_->color();
      label_->setColor(disabledColor_);
    }
  }
  // The base is updated first so isEnabled is already true when unselected runs below; unselected
  // returns early for a disabled item.
  engine::MenuItemSprite::setEnabled(enabled);
  // A release while the item was disabled left the label down: lift it now.
  if (enabled && !wasEnabled && labelPressed_) unselected();
}

void LabelMenuItem::setOpacity(uint8_t opacity) {
  // Without a label this does nothing, and opacity() reports 255.
  if (label_) label_->setOpacity(opacity);
}

uint8_t LabelMenuItem::opacity() const { return label_ ? label_->opacity() : 255; }

void LabelMenuItem::setColor(engine::Color3B color) {
  if (label_) label_->setColor(color);
}

engine::Color3B LabelMenuItem::color() const { return label_ ? label_->color() : engine::Color3B::white(); }

// --- LabelAndSpriteMenuItem ---

std::shared_ptr<LabelAndSpriteMenuItem> LabelAndSpriteMenuItem::itemFromLabel(std::shared_ptr<engine::LabelTTF> label,
                                                                              std::shared_ptr<engine::Node> normal,
                                                                              std::shared_ptr<engine::Node> selected,
                                                                              std::shared_ptr<engine::Node> disabled,
                                                                              Block block) {
  return std::make_shared<LabelAndSpriteMenuItem>(std::move(label), std::move(normal), std::move(selected),
                                                  std::move(disabled), std::move(block));
}

LabelAndSpriteMenuItem::LabelAndSpriteMenuItem(std::shared_ptr<engine::LabelTTF> label,
                                               std::shared_ptr<engine::Node> normal,
                                               std::shared_ptr<engine::Node> selected,
                                               std::shared_ptr<engine::Node> disabled, Block block)
    : LabelMenuItem(std::move(normal), std::move(selected), std::move(disabled), std::move(block)) {
  // The label is set in this body, not in LabelMenuItem's constructor, because repositionLabel
  // calls the pure virtual labelPosition, which reaches this class's override only once this
  // constructor is running.
  setLabel(std::move(label));
}

// --- LabelAndNodeMenuItem ---

std::shared_ptr<LabelAndNodeMenuItem> LabelAndNodeMenuItem::itemFromLabel(std::shared_ptr<engine::LabelTTF> label,
                                                                          std::shared_ptr<engine::Node> normal,
                                                                          std::shared_ptr<engine::Node> selected,
                                                                          std::shared_ptr<engine::Node> disabled,
                                                                          std::shared_ptr<engine::Sprite> icon,
                                                                          Block block) {
  return std::make_shared<LabelAndNodeMenuItem>(std::move(label), std::move(normal), std::move(selected),
                                                std::move(disabled), std::move(icon), std::move(block));
}

LabelAndNodeMenuItem::LabelAndNodeMenuItem(std::shared_ptr<engine::LabelTTF> label,
                                           std::shared_ptr<engine::Node> normal, std::shared_ptr<engine::Node> selected,
                                           std::shared_ptr<engine::Node> disabled, std::shared_ptr<engine::Sprite> icon,
                                           Block block)
    : LabelMenuItem(std::move(normal), std::move(selected), std::move(disabled), std::move(block)) {
  setLabel(std::move(label));
  setIcon(std::move(icon));
}

engine::Point LabelAndNodeMenuItem::labelPosition() const {
  // An image centre of (60, 40) with an item width of 200 puts the label at (80, 40).
  return normalImageCentre() + engine::Point{boundingBox().size.width / 10, 0};
}

void LabelAndNodeMenuItem::setIcon(std::shared_ptr<engine::Sprite> icon) {
  // A different icon replaces only icon_; the previous icon is not removed from the children. A
  // null icon clears icon_ and adds nothing.
  if (icon == icon_) return;
  icon_ = std::move(icon);
  if (!icon_) return;
  const engine::Size box = boundingBox().size;
  // An item of size 200 x 50 puts the icon at (40, 25).
  icon_->setPosition(box.width / 5, box.height / 2);
  addChild(icon_);
}

}  // namespace framework::menu
