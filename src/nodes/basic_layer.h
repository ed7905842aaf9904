#pragma once
// The base of the game's layers: the window size and device ratio taken once at creation, and a targeted
// touch registration (priority -127, touches not swallowed) that is dropped while the layer is off stage and
// made again when it returns.
#include <memory>

#include "engine/layer.h"
#include "engine/scene.h"

namespace nodes {

class BasicLayer : public engine::Layer {
 public:
  static constexpr int kTouchPriority = -127;

  // A scene holding one plain BasicLayer.
  static std::shared_ptr<engine::Scene> scene();

  BasicLayer();

  // Registers the layer for touches once. Called from a subclass's constructor (before the layer has an
  // owner), the registration is made when the layer enters the stage.
  void enableTouch();
  void onEnter() override;
  void onExit() override;

  int touchStatus() const { return _touchStatus; }

 protected:
  engine::Size _windowSize;
  float _ipadRatio = 1;
  // 0: touches not wanted; 1: wanted but not registered; 2: registered with the touch dispatcher.
  int _touchStatus = 0;
};

}  // namespace nodes
