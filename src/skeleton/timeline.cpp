/*
 * Applies each kind of timeline to a skeleton. Bone rotation, translation and scale and slot
 * colour are sampled from keyed values and combined with the bone's setup values, or written as
 * the slot's colour. Attachment and draw-order keys step to the last key reached and do nothing
 * before their first key. Event keys are gathered for the span passed since the previous apply.
 */
#include "skeleton/timeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton.h"

namespace skeleton {

namespace {
// Index of the last key at or before time, or -1 before the first.
int keyAt(const std::vector<float>& times, float time) {
  // upper_bound finds the first key after time, so one less is the last at or before it: with
  // times {0, 1, 2}, time 1 gives 2 - 1 = 1, time 0.5 gives 0 and time -0.1 gives -1; times must
  // be ascending for the search to hold.
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}
}  // namespace

void RotateTimeline::addKey(float time, float angle, const Curve& curve) {
  if (!keys_.empty()) {
    // Store the angle unwound against the previous key, so plain interpolation takes the short way round.
    const float previous = keys_.lastValues()[0];
    // fmod keeps the sign of its first operand, so delta lies in (-360, 360) and is then folded
    // into [-180, 180]: previous 350 and angle 10 give fmod(-340, 360) = -340, plus 360 = 20, so
    // 370 is stored.
    float delta = std::fmod(angle - previous, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    angle = previous + delta;
  }
  keys_.add(time, {angle}, curve);
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  KeyedValues<1>::Values value;
  if (!keys_.sample(time, value)) return;
  Bone& bone = skeleton.bones()[boneIndex_];
  // The keyed value is an offset added to the setup rotation, so a key of 0 leaves the bone at its
  // setup angle.
  bone.rotation = bone.data().rotation + value[0];
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  KeyedValues<2>::Values value;
  if (!keys_.sample(time, value)) return;
  Bone& bone = skeleton.bones()[boneIndex_];
  bone.x = bone.data().x + value[0];
  bone.y = bone.data().y + value[1];
}

void ScaleTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  KeyedValues<2>::Values value;
  if (!keys_.sample(time, value)) return;
  Bone& bone = skeleton.bones()[boneIndex_];
  // Keyed factors multiply the setup scale: a key of 2 on a setup scale of 0.5 gives 1.
  bone.scaleX = bone.data().scaleX * value[0];
  bone.scaleY = bone.data().scaleY * value[1];
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  KeyedValues<4>::Values value;
  if (!keys_.sample(time, value)) return;
  // Components come back in the r, g, b, a order that addKey stored them in.
  skeleton.slots()[slotIndex_].setColor({value[0], value[1], value[2], value[3]});
}

void AttachmentTimeline::addKey(float time, std::optional<std::string> name) {
  times_.push_back(time);
  names_.push_back(std::move(name));
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  const int key = keyAt(times_, time);
  if (key < 0) return;
  const auto& name = names_[key];
  // A key without a name clears the slot's attachment, and a named key is looked up through the
  // skeleton by this slot's index.
  skeleton.slots()[slotIndex_].setAttachment(name ? skeleton.attachment(slotIndex_, *name) : nullptr);
}

void DrawOrderTimeline::addKey(float time, std::vector<int> order) {
  times_.push_back(time);
  orders_.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*) const {
  const int key = keyAt(times_, time);
  if (key < 0) return;
  skeleton.setDrawOrder(orders_[key]);
}

void EventTimeline::addKey(const Event& event) { events_.push_back(event); }

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<Event>* events) const {
  // Without a list to fill there is nothing to do, since this timeline changes nothing on the
  // skeleton.
  if (events == nullptr) return;
  // The span is half-open, (after, upTo]: a key exactly at lastTime was fired by the previous
  // apply, and one exactly at time fires now.
  auto fire = [&](float after, float upTo) {
    for (const Event& event : events_) {
      if (event.time > after && event.time <= upTo) events->push_back(event);
    }
  };
  // With a duration of 2, lastTime 1.8 and time 0.3, keys in (1.8, 2] fire first, then keys in
  // (-1, 0.3].
  if (lastTime > time) {
    // The loop wrapped: the rest of the previous pass, then the start of this one (keys at 0 included).
    fire(lastTime, duration());
    fire(-1, time);
  } else {
    fire(lastTime, time);
  }
}

}  // namespace skeleton
