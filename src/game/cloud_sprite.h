#pragma once
// A sprite that drifts or sways: clouds drift sideways at their speed; bushes sway by a horizontal skew that
// follows a sine of their phase. The three values are read and written whole from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "engine/sprite.h"

namespace game {

class CloudSprite : public engine::Sprite {
 public:
  // The frame of that name from the sprite-frame cache; null, with one log line, when there is none.
  static std::shared_ptr<CloudSprite> createWithSpriteFrameName(const std::string& name);

  // A cloud's horizontal velocity in points per second (negative: leftward), or a bush's phase velocity in
  // radians per second.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // A bush's sway amplitude in degrees of horizontal skew.
  float maxValue() const { return maxValue_; }
  void setMaxValue(float maxValue) { maxValue_ = maxValue; }
  // A bush's sway phase in radians.
  float skewPosition() const { return skewPosition_; }
  void setSkewPosition(float skewPosition) { skewPosition_ = skewPosition; }

 private:
  std::atomic<float> speed_{0};
  std::atomic<float> maxValue_{0};
  std::atomic<float> skewPosition_{0};
};

}  // namespace game
