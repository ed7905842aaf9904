#pragma once
// A sprite that drifts or sways: clouds drift sideways at their speed; bushes sway by a horizontal skew that
// follows a sine of their phase. The three values are read and written whole from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "engine/sprite.h"

class CloudSprite : public engine::Sprite {
 public:
  // The frame of that name from the sprite-frame cache; null, with one log line, when there is none.
  static std::shared_ptr<CloudSprite> createWithSpriteFrameName(const std::string& name);

  // A cloud's horizontal velocity in points per second (negative: leftward), or a bush's phase velocity in
  // radians per second.
  float speed() const { return _speed; }
  void setSpeed(float speed) { _speed = speed; }
  // A bush's sway amplitude in degrees of horizontal skew.
  float maxValue() const { return _maxValue; }
  void setMaxValue(float maxValue) { _maxValue = maxValue; }
  // A bush's sway phase in radians.
  float skewPosition() const { return _skewPosition; }
  void setSkewPosition(float skewPosition) { _skewPosition = skewPosition; }

 private:
  std::atomic<float> _speed{0};
  std::atomic<float> _maxValue{0};
  std::atomic<float> _skewPosition{0};
};
