#pragma once
// Menu buttons with a text label over their image: LabelAndSpriteMenuItem centres the label on the normal image;
// LabelAndNodeMenuItem adds an icon on the left and shifts the label right by a tenth of the item's width.
//
// While the button is held the label sits one point lower than where it was, wherever its owner put it. While
// the item is disabled the label shows the disabled colour (white unless set) and its own colour comes back when
// the item is enabled again; a disabled item neither presses nor lifts its label, and enabling it lifts a label
// left pressed. Colour and opacity of the item are those of its label; the button images keep their own.
#include <memory>
#include <string>

#include "engine/label_ttf.h"
#include "engine/menu_item.h"

namespace framework::menu {

// What the two buttons share.
class LabelMenuItem : public engine::MenuItemSprite {
 public:
  const std::shared_ptr<engine::LabelTTF>& label() const { return label_; }
  // Replaces the label (the old one leaves the item) and places the new one.
  void setLabel(std::shared_ptr<engine::LabelTTF> label);
  // The label's text, then its place.
  void setString(const std::string& text);
  // Puts the label on its place over the normal image (one point lower while pressed).
  void repositionLabel();

  using engine::MenuItemSprite::setPosition;
  void setPosition(engine::Vec2 position) override;

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  engine::Color3B disabledColor() const { return disabledColor_; }
  void setDisabledColor(engine::Color3B color) { disabledColor_ = color; }
  // The label's colour and opacity.
  void setOpacity(uint8_t opacity) override;
  uint8_t opacity() const;
  void setColor(engine::Color3B color) override;
  engine::Color3B color() const;

 protected:
  LabelMenuItem(std::shared_ptr<engine::Node> normal, std::shared_ptr<engine::Node> selected,
                std::shared_ptr<engine::Node> disabled, Block block);
  // The label's place, not pressed, in the item's space.
  virtual engine::Point labelPosition() const = 0;
  // The normal image's centre: (Nx + Nw/2, Ny + Nh/2), or (0, 0) without a normal image.
  engine::Point normalImageCentre() const;

 private:
  // Moves the label one point down for a press, or back up for its release.
  void pressLabel(bool pressed);

  std::shared_ptr<engine::LabelTTF> label_;
  engine::Color3B colorBackup_ = engine::Color3B::white();
  engine::Color3B disabledColor_ = engine::Color3B::white();
  bool labelPressed_ = false;
};

class LabelAndSpriteMenuItem : public LabelMenuItem {
 public:
  // The disabled image may be null; the block runs when the button is tapped.
  static std::shared_ptr<LabelAndSpriteMenuItem> itemFromLabel(std::shared_ptr<engine::LabelTTF> label,
                                                               std::shared_ptr<engine::Node> normal,
                                                               std::shared_ptr<engine::Node> selected,
                                                               std::shared_ptr<engine::Node> disabled = nullptr,
                                                               Block block = nullptr);
  LabelAndSpriteMenuItem(std::shared_ptr<engine::LabelTTF> label, std::shared_ptr<engine::Node> normal,
                         std::shared_ptr<engine::Node> selected, std::shared_ptr<engine::Node> disabled, Block block);

 protected:
  engine::Point labelPosition() const override { return normalImageCentre(); }
};

class LabelAndNodeMenuItem : public LabelMenuItem {
 public:
  static std::shared_ptr<LabelAndNodeMenuItem> itemFromLabel(std::shared_ptr<engine::LabelTTF> label,
                                                             std::shared_ptr<engine::Node> normal,
                                                             std::shared_ptr<engine::Node> selected,
                                                             std::shared_ptr<engine::Node> disabled,
                                                             std::shared_ptr<engine::Sprite> icon,
                                                             Block block = nullptr);
  LabelAndNodeMenuItem(std::shared_ptr<engine::LabelTTF> label, std::shared_ptr<engine::Node> normal,
                       std::shared_ptr<engine::Node> selected, std::shared_ptr<engine::Node> disabled,
                       std::shared_ptr<engine::Sprite> icon, Block block);

  const std::shared_ptr<engine::Sprite>& icon() const { return icon_; }
  // Places the icon at a fifth of the item's width, halfway up; an icon set before stays a child beside it.
  void setIcon(std::shared_ptr<engine::Sprite> icon);

 protected:
  // The image's centre moved right by a tenth of the item's width, leaving room for the icon.
  engine::Point labelPosition() const override;

 private:
  std::shared_ptr<engine::Sprite> icon_;
};

}  // namespace framework::menu
