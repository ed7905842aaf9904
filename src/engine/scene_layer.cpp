/*
 * Scene and Layer are both built as nodes the size of the window; a Layer can also join the
 * director's touch dispatcher.
 */
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"

namespace engine {

namespace {
void fillWindow(Node& node) {
  // With the anchor ignored for positioning, a node at the origin covers the window.
  node.setIgnoreAnchorPointForPosition(true);
  node.setAnchorPoint({0.5f, 0.5f});
  node.setContentSize(Director::instance().winSize());
}
}  // namespace

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() { fillWindow(*this); }

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() { fillWindow(*this); }

void Layer::registerTargetedTouches(int priority, bool swallowsTouches) {
  // shared_from_this needs the layer to be owned by a shared_ptr already, so this cannot run from
  // the constructor.
  std::shared_ptr<Layer> self = std::static_pointer_cast<Layer>(shared_from_this());
  Director::instance().touchDispatcher().addTargetedDelegate(self, priority, swallowsTouches);
}

void Layer::unregisterTouches() { Director::instance().touchDispatcher().removeDelegate(this); }

}  // namespace engine
