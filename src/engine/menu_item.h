#pragma once
// Buttons of a Menu. A MenuItem is a node with a block that runs when the item is activated (tapped and
// released on it); a MenuItemSprite shows one of three image nodes: normal, selected (while pressed) and
// disabled. The images are any nodes (sprites, usually); the item's content size is the normal image's.
#include <functional>
#include <memory>

#include "engine/node.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Block = std::function<void(MenuItem&)>;

  static std::shared_ptr<MenuItem> create(Block block = nullptr);
  explicit MenuItem(Block block = nullptr);

  // Runs the block when the item is enabled; the item stays alive while it runs.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  void setBlock(Block block) { block_ = std::move(block); }

 private:
  Block block_;
  bool selected_ = false;
  bool enabled_ = true;
};

class MenuItemSprite : public MenuItem {
 public:
  // The selected and disabled images may be null: the normal image then shows in their place.
  static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                                                std::shared_ptr<Node> disabled, Block block = nullptr);
  MenuItemSprite(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected, std::shared_ptr<Node> disabled,
                 Block block);

  Node* normalImage() const { return normal_.get(); }
  Node* selectedImage() const { return selected_.get(); }
  Node* disabledImage() const { return disabled_.get(); }
  void setNormalImage(std::shared_ptr<Node> image);
  void setSelectedImage(std::shared_ptr<Node> image);
  void setDisabledImage(std::shared_ptr<Node> image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image);
  void showImages();

  std::shared_ptr<Node> normal_, selected_, disabled_;
};

}  // namespace engine
