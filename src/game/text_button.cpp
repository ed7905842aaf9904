/*
 * Builds a TextButton: the three images and the block go to MenuItemSprite, and the label, the
 * picture's frame and the picture's rectangle are stored as given for the accessors.
 */
#include "game/text_button.h"

namespace game {

TextButton::TextButton(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected, std::shared_ptr<Node> disabled,
                       std::shared_ptr<nodes::StrokedLabel> label, std::shared_ptr<engine::SpriteFrame> pictureFrame,
                       engine::Rect picture, Block block)
    : MenuItemSprite(std::move(normal), std::move(selected), std::move(disabled), std::move(block)),
      label_(std::move(label)),
      pictureFrame_(std::move(pictureFrame)),
      pictureArea_(picture) {}

}  // namespace game
