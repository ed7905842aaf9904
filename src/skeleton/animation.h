#pragma once
// A named animation: timelines over a duration.
#include <memory>
#include <string>
#include <vector>

#include "skeleton/event.h"
#include "skeleton/timeline.h"

namespace skeleton {

class Skeleton;

class Animation {
 public:
  // The duration is the time of the last key of any timeline.
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }

  // Poses the skeleton at time. A looping animation reads both times within its duration. Event keys passed
  // since lastTime (-1 before the first apply) are appended to events when given.
  void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  float duration_ = 0;
};

}  // namespace skeleton
