#pragma once
// Actions that change a node's property over a duration. "To" actions read the start value when they
// start and end at the given value; "By" actions add the given amount over the duration.
//
// Opacity and colour channels are rounded to the nearest integer and clamped to 0..255.
#include <cstdint>
#include <memory>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

// Does nothing for its duration; the spacer of sequences.
class DelayTime : public IntervalAction {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  explicit DelayTime(float duration) : IntervalAction(duration) {}
  void update(float) override {}
};

class MoveBy : public IntervalAction {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_, delta_;
};

class MoveTo : public MoveBy {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
  MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
  void startWithTarget(Node* target) override;

 private:
  Vec2 end_;
};

class ScaleTo : public IntervalAction {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo(float duration, float scaleX, float scaleY) : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale by the factor over the duration.
class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float factor);
  static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
  ScaleBy(float duration, float factorX, float factorY)
      : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}
  void startWithTarget(Node* target) override;

 private:
  float factorX_, factorY_;
};

// Degrees, clockwise.
class RotateBy : public IntervalAction {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float start_ = 0, delta_;
};

// Turns the shorter way round to the angle (at most 180 degrees either way).
class RotateTo : public RotateBy {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(float duration, float degrees) : RotateBy(duration, 0), end_(degrees) {}
  void startWithTarget(Node* target) override;

 private:
  float end_;
};

class FadeTo : public IntervalAction {
 public:
  static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
  FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), end_(opacity) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  uint8_t start_ = 255, end_;
};

// To opacity 255 and to 0.
class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public IntervalAction {
 public:
  static std::shared_ptr<TintTo> create(float duration, Color3B color);
  TintTo(float duration, Color3B color) : IntervalAction(duration), end_(color) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B start_, end_;
};

}  // namespace engine
