/*
 * Builds an animation whose duration is that of its longest timeline, and applies every timeline
 * in turn with the same pair of times.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : name_(std::move(name)), timelines_(std::move(timelines)) {
  for (const auto& timeline : timelines_) duration_ = std::max(duration_, timeline->duration());
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events) const {
  if (loop && duration_ > 0) {
    // Both times are wrapped into one cycle, so a duration of 2 reads time 5.5 as 1.5. A zero
    // duration skips wrapping, since fmod by zero gives NaN, and a negative lastTime stays as the
    // before-first-apply mark.
    time = std::fmod(time, duration_);
    if (lastTime >= 0) lastTime = std::fmod(lastTime, duration_);
  }
  for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, time, events);
}

}  // namespace skeleton
