/*
 * Moves a camera's rotation and scale towards their targets by a bounded step each frame and
 * pushes the results onto the two layers it holds weakly. shortestAngleDifference brings both
 * angles into 0..360 before it chooses a direction, and update keeps rotation_ within -180..180
 * afterwards.
 */
#include "framework/widgets/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace framework::widgets {

namespace {

constexpr float kTurnPerSecond = 100;  // degrees
constexpr float kZoomPerSecond = 0.1f;

// Into 0..360, where 360 itself (and any whole multiple above it) stays 360 and a negative multiple becomes 0.
float intoFullTurn(float angle) {
  if (angle > 360) {
    // fmod keeps the sign of the angle: 725 gives 5, while 720 gives 0, which becomes 360.
    const float rest = std::fmod(angle, 360.0f);
    return rest == 0 ? 360 : rest;
  }
  if (angle < 0) {
    const float rest = std::fmod(angle, 360.0f);
    // -90 gives 270, and -720 gives 0.
    return rest < 0 ? rest + 360 : 0;
  }
  return angle;
}

}  // namespace

float shortestAngleDifference(float current, float target) {
  const float a = intoFullTurn(current), t = intoFullTurn(target);
  if (a > t) {
    const float d = a - t;
    // Example: current 350 and target 10 give d = 340, which is over 180, so the turn is +20
    // through 360.
    return d <= 180 ? -d : 360 - d;
  }
  const float d = t - a;
  return d <= 180 ? d : d - 360;
}

Camera::Camera(const std::shared_ptr<engine::Node>& targetLayer, const std::shared_ptr<engine::Node>& rotationLayer,
               const device::GuiManager& device)
    : layer_(targetLayer), rotationLayer_(rotationLayer), ipadRatio_(device.ipadRatio()) {}

void Camera::setPosition(engine::Point position) { position_ = position * scale_; }

void Camera::update(float dt) {
  const float d = shortestAngleDifference(rotation_, targetRotation_);
  const float turn = kTurnPerSecond * dt;
  if (d < 0) {
    // The step never overshoots: with d = -5 and a turn of 10 it moves only 5.
    rotation_ -= std::min(turn, -d);
  } else if (d > 0) {
    rotation_ += std::min(d, turn);
  }
  while (rotation_ > 180) rotation_ -= 360;
  while (rotation_ < -180) rotation_ += 360;

  const float zoom = kZoomPerSecond * dt;
  if (scale_ > targetScale_) {
    scale_ -= std::min(scale_ - targetScale_, zoom);
  } else if (scale_ < targetScale_) {
    scale_ += std::min(targetScale_ - scale_, zoom);
  }

  const auto layer = layer_.lock();
  // A layer is touched only on a change; the previous values are updated even when the layer is
  // gone.
  if (scale_ != previousScale_) {
    if (layer) layer->setScale(scale_);
    previousScale_ = scale_;
  }
  if (rotation_ != previousRotation_) {
    if (const auto rotationLayer = rotationLayer_.lock()) rotationLayer->setRotation(rotation_);
    previousRotation_ = rotation_;
  }
  if (position_.x != previousPosition_.x || position_.y != previousPosition_.y) {
    // Negated, so the layer moves opposite to the camera; position_ already includes the scale
    // from setPosition.
    if (layer) layer->setPosition(-position_.x * ipadRatio_, -position_.y * ipadRatio_);
    previousPosition_ = position_;
  }
}

}  // namespace framework::widgets
