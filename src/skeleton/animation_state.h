#pragma once
// Plays animations on numbered tracks: set one at once or queue it behind the current one, loop it or not,
// and hear when it completes. update() advances time; apply() poses a skeleton.
//
// The listener is called after the state has finished its own work, so it may set, queue or clear
// animations from inside the call. The owner keeps the state alive until update() or apply() returns.
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/animation.h"
#include "skeleton/event.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class Skeleton;

class AnimationStateListener {
 public:
  virtual ~AnimationStateListener() = default;
  // At the end of a non-looping animation (once) and at the end of every loop of a looping one; loopCount
  // counts the completions of that entry from 1.
  virtual void animationDidComplete(int trackIndex, int loopCount) = 0;
  // An event key passed while applying.
  virtual void animationDidFireEvent(int trackIndex, const Event& event) {
    (void)trackIndex;
    (void)event;
  }
};

struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  // Seconds after the start of the entry before it at which a queued entry starts.
  float delay = 0;
  // Seconds played (before wrapping a loop).
  double time = 0;
  // The time of the previous apply, -1 before the first.
  float lastTime = -1;
  int completions = 0;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Not owned; nothing for none.
  void setListener(AnimationStateListener* listener) { listener_ = listener; }

  // Replaces whatever the track plays, and its queue, with the named animation from its start.
  // False, with a log line, when there is no such animation.
  bool setAnimation(int trackIndex, std::string_view name, bool loop);
  // Queues the named animation to start delay seconds after the start of the entry before it; a delay of 0
  // or less counts from that entry's end instead (its duration plus the delay). On an empty track it starts
  // at once. False, with a log line, when there is no such animation.
  bool addAnimation(int trackIndex, std::string_view name, bool loop, float delay);
  // Empties the track; the skeleton keeps its last pose.
  void clearTrack(int trackIndex);
  void clearTracks();

  // The entry the track plays now, or nothing.
  const TrackEntry* current(int trackIndex) const;

  // Multiplies every delta given to update().
  float timeScale() const { return timeScale_; }
  void setTimeScale(float timeScale) { timeScale_ = timeScale; }

  // Advances every track, starts queued entries when their time comes, then reports completions.
  void update(float delta);
  // Poses the skeleton with every track's current entry, then reports the event keys passed.
  void apply(Skeleton& skeleton);

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<TrackEntry> queue;
    // Changes whenever the track is set or cleared from outside, so notices about what it played before
    // are dropped.
    unsigned generation = 0;
  };
  struct Completion {
    int track;
    unsigned generation;
    int loopCount;
  };
  struct FiredEvent {
    int track;
    unsigned generation;
    Event event;
  };

  Track& track(int trackIndex);
  const Animation* animationNamed(std::string_view name) const;
  void advance(int trackIndex, Track& track, double delta);
  void noteCompletions(int trackIndex, const Track& track, TrackEntry& entry);
  bool stillCurrent(int trackIndex, unsigned generation) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  AnimationStateListener* listener_ = nullptr;
  float timeScale_ = 1;
  std::vector<Completion> completions_;
  std::vector<FiredEvent> firedEvents_;
  std::vector<Event> eventScratch_;
};

}  // namespace skeleton
