/*
 * Interval actions that sample a node property in startWithTarget and then set it on each update
 * by straight interpolation, start + (end - start) * t. A subclass only fills in its delta or end
 * value after its parent's startWithTarget has sampled the start, and it reuses the parent's
 * update. So every start value is read when the action starts, not when it is created. Opacity and
 * colour go through channel so they stay in byte range.
 */
#include "engine/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

namespace {
uint8_t channel(float from, float to, float t) {
  return static_cast<uint8_t>(std::clamp(std::lround(from + (to - from) * t), 0L, 255L));
}
}  // namespace

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // Dereferences target, so starting needs a node. The move is relative to the position at start.
  start_ = target->position();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The delta is taken from the position read at start. From (10, 0) to (40, 20) it is (30, 20),
  // and t = 0.5 gives (25, 10).
  delta_ = end_ - start_;
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  startX_ = target->scaleX();
  startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
  return std::make_shared<ScaleBy>(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
  return std::make_shared<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The end is the start times the factor. A scale of 2 with factor 1.5 ends at 3.
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  start_ = target->rotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return std::make_shared<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
  RotateBy::startWithTarget(target);
  // Start from the node's angle brought into (-360, 360), so the turn is measured on one circle.
  start_ = std::fmod(start_, 360.f);
  delta_ = end_ - start_;
  // The sign of the result picks the turning direction. An exact half turn may come out as +180 or
  // -180.
  delta_ = std::remainder(delta_, 360.f);  // now in [-180, 180]
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // The byte start_ is widened to float by channel, so the fade interpolates between the two
  // opacities.
  start_ = target->opacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(channel(start_, end_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
  return std::make_shared<TintTo>(duration, color);
}

void TintTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  start_ = target->color();
}

void TintTo::update(float t) {
  if (!target_) return;
  // Each colour channel is interpolated and rounded on its own.
  target_->setColor({channel(start_.r, end_.r, t), channel(start_.g, end_.g, t), channel(start_.b, end_.b, t)});
}

}  // namespace engine
