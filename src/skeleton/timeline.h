#pragma once
// What an animation changes over time: one timeline per animated property of one bone or slot, plus the
// skeleton-wide draw-order and event timelines.
#include <optional>
#include <string>
#include <vector>

#include "skeleton/color.h"
#include "skeleton/event.h"
#include "skeleton/keyed_values.h"

namespace skeleton {

class Skeleton;

class Timeline {
 public:
  virtual ~Timeline() = default;
  // Poses the skeleton at time. lastTime is the time of the previous apply (-1 before the first); event keys
  // in (lastTime, time] are appended to events when given.
  virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const = 0;
  // The time of the last key.
  virtual float duration() const = 0;
};

// The bone's rotation = setup rotation + keyed angle; each key turns the short way from the previous one.
class RotateTimeline : public Timeline {
 public:
  explicit RotateTimeline(int boneIndex) : boneIndex_(boneIndex) {}
  void addKey(float time, float angle, const Curve& curve);
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  int boneIndex_;
  KeyedValues<1> keys_;
};

// The bone's position = setup position + keyed offset.
class TranslateTimeline : public Timeline {
 public:
  explicit TranslateTimeline(int boneIndex) : boneIndex_(boneIndex) {}
  void addKey(float time, float x, float y, const Curve& curve) { keys_.add(time, {x, y}, curve); }
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  int boneIndex_;
  KeyedValues<2> keys_;
};

// The bone's scale = setup scale x keyed factor.
class ScaleTimeline : public Timeline {
 public:
  explicit ScaleTimeline(int boneIndex) : boneIndex_(boneIndex) {}
  void addKey(float time, float x, float y, const Curve& curve) { keys_.add(time, {x, y}, curve); }
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  int boneIndex_;
  KeyedValues<2> keys_;
};

// The slot's colour.
class ColorTimeline : public Timeline {
 public:
  explicit ColorTimeline(int slotIndex) : slotIndex_(slotIndex) {}
  void addKey(float time, const Color& color, const Curve& curve) {
    keys_.add(time, {color.r, color.g, color.b, color.a}, curve);
  }
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  int slotIndex_;
  KeyedValues<4> keys_;
};

// The slot's attachment, switched at each key; a key without a name shows nothing.
class AttachmentTimeline : public Timeline {
 public:
  explicit AttachmentTimeline(int slotIndex) : slotIndex_(slotIndex) {}
  void addKey(float time, std::optional<std::string> name);
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return times_.empty() ? 0 : times_.back(); }

 private:
  int slotIndex_;
  std::vector<float> times_;
  std::vector<std::optional<std::string>> names_;
};

// The skeleton's draw order: each key lists slot indices in drawing order; an empty list is the setup order.
class DrawOrderTimeline : public Timeline {
 public:
  void addKey(float time, std::vector<int> order);
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return times_.empty() ? 0 : times_.back(); }

 private:
  std::vector<float> times_;
  std::vector<std::vector<int>> orders_;
};

// Fires the event keys passed since the previous apply.
class EventTimeline : public Timeline {
 public:
  void addKey(const Event& event);
  void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events) const override;
  float duration() const override { return events_.empty() ? 0 : events_.back().time; }

 private:
  std::vector<Event> events_;
};

}  // namespace skeleton
