#include "nodes/basic_layer.h"

#include "device/gui_manager.h"
#include "engine/director.h"

namespace nodes {

std::shared_ptr<engine::Scene> BasicLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(std::make_shared<BasicLayer>());
  return scene;
}

BasicLayer::BasicLayer()
    : _windowSize(engine::Director::instance().winSize()), _ipadRatio(device::GuiManager::instance().ipadRatio()) {}

void BasicLayer::enableTouch() {
  if (_touchStatus == 2) return;
  // Inside a constructor nothing owns the layer yet, and the dispatcher holds its handlers by weak
  // reference: the registration waits for onEnter.
  if (weak_from_this().expired()) {
    _touchStatus = 1;
    return;
  }
  registerTargetedTouches(kTouchPriority, false);
  _touchStatus = 2;
}

void BasicLayer::onEnter() {
  engine::Layer::onEnter();
  if (_touchStatus == 1) enableTouch();
}

void BasicLayer::onExit() {
  engine::Layer::onExit();
  if (_touchStatus == 2) {
    unregisterTouches();
    _touchStatus = 1;
  }
}

}  // namespace nodes
