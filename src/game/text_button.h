#pragma once
// A menu button whose images carry a text baked in (see NinjaGame::menuButtonFromImage). It keeps the label it
// baked, the picture's frame and where the picture lies, in the button's own space, so that the text can still
// be told apart from the picture once both are one image: the layout checks read them.
#include <memory>

#include "engine/geometry.h"
#include "engine/menu_item.h"
#include "engine/sprite_frame.h"
#include "nodes/stroked_label.h"

namespace game {

class TextButton : public engine::MenuItemSprite {
 public:
  // The label is null for a button without text; its position is in the button's space.
  TextButton(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected, std::shared_ptr<Node> disabled,
             std::shared_ptr<nodes::StrokedLabel> label, std::shared_ptr<engine::SpriteFrame> pictureFrame,
             engine::Rect picture, Block block);

  const std::shared_ptr<nodes::StrokedLabel>& label() const { return label_; }
  const std::shared_ptr<engine::SpriteFrame>& pictureFrame() const { return pictureFrame_; }
  engine::Rect pictureArea() const { return pictureArea_; }

 private:
  std::shared_ptr<nodes::StrokedLabel> label_;
  std::shared_ptr<engine::SpriteFrame> pictureFrame_;
  engine::Rect pictureArea_;
};

}  // namespace game
