#pragma once
// Shared by the carousel tests: lists of plain sprite entries on a phone or a tablet, and a delegate that records
// what the list tells it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/gui_manager.h"
#include "engine/sprite.h"
#include "framework/widgets/scroll_list.h"

namespace scroll_list_testing {

inline const device::GuiManager& phone() {
  static const device::GuiManager device(false, {320, 480});
  return device;
}
inline const device::GuiManager& tablet() {
  static const device::GuiManager device(true, {768, 1024});
  return device;
}

// An entry showing an untextured 40 x 40 sprite.
inline std::shared_ptr<framework::widgets::ScrollItem> spriteEntry() {
  auto entry = std::make_shared<framework::widgets::ScrollItem>();
  auto sprite = engine::Sprite::create();
  sprite->setContentSize({40, 40});
  entry->item = sprite;
  return entry;
}

inline std::vector<std::shared_ptr<framework::widgets::ScrollItem>> spriteEntries(int count) {
  std::vector<std::shared_ptr<framework::widgets::ScrollItem>> entries;
  for (int i = 0; i < count; ++i) entries.push_back(spriteEntry());
  return entries;
}

class RecordingDelegate : public framework::widgets::ScrollListDelegate {
 public:
  explicit RecordingDelegate(Operations operations = {true, true, true}) : operations_(operations) {}
  Operations implementedOperations() const override {
    ++operationQueries;
    return operations_;
  }
  void itemSelected(const framework::widgets::ScrollListSelection& selection) override {
    selections.push_back(selection);
  }
  void middleButtonPressed(framework::widgets::ScrollList& list) override {
    pressedItems.push_back(list.currentItem());
    if (onPress) onPress(list);
  }
  void itemDragged(const std::shared_ptr<engine::Node>& node) override { draggedNodes.push_back(node); }

  std::vector<framework::widgets::ScrollListSelection> selections;
  std::vector<int> pressedItems;  // currentItem as the list read while pressed
  std::vector<std::shared_ptr<engine::Node>> draggedNodes;
  std::function<void(framework::widgets::ScrollList&)> onPress;
  mutable int operationQueries = 0;

 private:
  Operations operations_;
};

}  // namespace scroll_list_testing
