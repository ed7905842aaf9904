#pragma once
// A camera for map-like screens: each frame it eases its rotation towards a target rotation (at most 100 degrees
// per second, the shorter way round) and its scale towards a target scale (at most 0.1 per second), turns the
// rotation layer, and scales the target layer and moves it opposite to the camera position. It touches a layer
// only when the value it shows changed. The layers are held weakly: a layer that is gone is left alone.
#include <memory>

#include "device/gui_manager.h"
#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace framework::widgets {

// The signed turn in degrees, between -180 and 180, that brings `current` to `target` the shorter way; exactly
// opposite angles give -180 when current (brought into 0..360) is the larger, else 180.
float shortestAngleDifference(float current, float target);

class Camera {
 public:
  // initForLayers:rotation:
  Camera(const std::shared_ptr<engine::Node>& targetLayer, const std::shared_ptr<engine::Node>& rotationLayer,
         const device::GuiManager& device = device::GuiManager::instance());

  // One frame of dt seconds.
  void update(float dt);

  // Stored multiplied by the scale current when it is set; the target layer moves to minus it times the ratio.
  engine::Point position() const { return position_; }
  void setPosition(engine::Point position);
  float rotation() const { return rotation_; }  // degrees, within -180..180
  float scale() const { return scale_; }
  float targetRotation() const { return targetRotation_; }
  void setTargetRotation(float degrees) { targetRotation_ = degrees; }
  float targetScale() const { return targetScale_; }
  void setTargetScale(float scale) { targetScale_ = scale; }
  std::shared_ptr<engine::Node> targetLayer() const { return layer_.lock(); }
  std::shared_ptr<engine::Node> rotationLayer() const { return rotationLayer_.lock(); }

 private:
  engine::Point position_;
  engine::Point previousPosition_;
  float rotation_ = 0;
  float targetRotation_ = 0;
  float previousRotation_ = 0;
  float scale_ = 1;
  float targetScale_ = 1;
  float previousScale_ = 1;
  std::weak_ptr<engine::Node> layer_;
  std::weak_ptr<engine::Node> rotationLayer_;
  float ipadRatio_;
};

}  // namespace framework::widgets
