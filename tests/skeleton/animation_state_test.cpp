/*
 * Tests AnimationState over the timing.json fixture through Player. Each frame advances a clock,
 * then updates the state, then applies it to the skeleton. Completions are recorded with the clock
 * at that moment, and fired events as "track:name". The listener can run onComplete inside the
 * notice, which is how the tests set, queue or clear tracks from within the call. The expected
 * rotations follow the spin animation turning 90 degrees a second, one loop per second.
 */
#include "skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "skeleton/skeleton.h"
#include "skeleton_fixtures.h"
#include "support/log_capture.h"

using namespace skeleton;

namespace {

// at is the clock when the notice arrives. Several notices from one large step therefore share the
// same at.
struct Notice {
  float at;  // seconds of updates so far
  int track;
  int loopCount;
  bool operator==(const Notice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << "{at " << n.at << ", track " << n.track << ", loop " << n.loopCount << "}";
}

// A state over the timing fixture whose listener records completions and may act on them.
class Player : public AnimationStateListener {
 public:
  Player() : data(skeleton_fixtures::readFixture("timing.json")), skeleton(data), state(data) {
    state.setListener(this);
  }

  void animationDidComplete(int track, int loopCount) override {
    completions.push_back({clock, track, loopCount});
    if (onComplete) onComplete(track, loopCount);
  }
  void animationDidFireEvent(int track, const Event& event) override {
    events.push_back(std::to_string(track) + ":" + event.data->name);
  }

  // Runs the per-frame step in equal steps.
  void run(float seconds, float step) {
    // The count is rounded to nearest because seconds / step can fall just below a whole number in
    // float, for example 0.3 / 0.1 just under 3. Truncating would lose a step.
    for (int i = 0, n = static_cast<int>(seconds / step + 0.5f); i < n; ++i) frame(step);
  }
  void frame(float dt) {
    // The clock moves before update, so notices carry the time at the end of the step that
    // produced them.
    clock += dt;
    state.update(dt);
    // Apply comes after update so the skeleton shows the pose at the new time.
    state.apply(skeleton);
  }
  std::string playing(int track = 0) const {
    const TrackEntry* entry = state.current(track);
    return entry ? entry->animation->name() : "";
  }
  Bone& spinner() { return *skeleton.findBone("spinner"); }

  std::shared_ptr<const SkeletonData> data;
  Skeleton skeleton;
  AnimationState state;
  float clock = 0;
  std::vector<Notice> completions;
  std::vector<std::string> events;
  std::function<void(int, int)> onComplete;
};

}  // namespace

TEST(AnimationState, SetIsAppliedAtOnceByAZeroUpdate) {
  Player player;
  ASSERT_TRUE(player.state.setAnimation(0, "long", true));
  player.frame(0.5f);
  EXPECT_FLOAT_EQ(player.spinner().rotation, -30);
  ASSERT_TRUE(player.state.setAnimation(0, "spin", false));
  player.frame(0);
  EXPECT_FLOAT_EQ(player.spinner().rotation, 0);  // the first pose of the new animation
  EXPECT_EQ(player.state.current(0)->time, 0);
}

TEST(AnimationState, CompletionsForLoopingAndNonLoopingAnimations) {
  Player looping;
  looping.state.setAnimation(0, "spin", true);
  looping.run(3, 0.25f);
  EXPECT_EQ(looping.completions, (std::vector<Notice>{{1, 0, 1}, {2, 0, 2}, {3, 0, 3}}));

  Player once;
  once.state.setAnimation(2, "spin", false);
  once.run(3, 0.25f);
  EXPECT_EQ(once.completions, (std::vector<Notice>{{1, 2, 1}}));
  EXPECT_FLOAT_EQ(once.spinner().rotation, 90);  // the last pose holds
  EXPECT_EQ(once.playing(2), "spin");

  Player bigStep;
  bigStep.state.setAnimation(0, "spin", true);
  bigStep.frame(2.5f);
  // A 2.5 s step on the looping spin ends two loops, giving two notices both at 2.5. It leaves 0.5
  // s into the third loop, and 0.5 × 90 = 45 degrees.
  EXPECT_EQ(bigStep.completions, (std::vector<Notice>{{2.5f, 0, 1}, {2.5f, 0, 2}}));
  EXPECT_NEAR(bigStep.spinner().rotation, 45, 1e-3);
}

TEST(AnimationState, QueuedEntriesStartAfterTheirDelay) {
  const struct Case {
    const char* name;
    float delay;
    float startsAt;  // seconds after "half" (0.5 s long) starts
  } cases[] = {
      {"at the end", 0, 0.5f},
      {"a second after the start", 1, 1},
      {"before the end", -0.2f, 0.3f},
  };
  for (const Case& c : cases) {
    Player player;
    player.state.setAnimation(0, "half", false);
    player.state.addAnimation(0, "spin", true, c.delay);
    // The runs stop one 0.1 s step short of the start; the next step crosses it. A time of 0 then
    // shows the queued entry starting exactly at its delay, 0.2 s before the end of "half" in the
    // negative case.
    player.run(c.startsAt - 0.1f, 0.1f);
    EXPECT_EQ(player.playing(), "half") << c.name;
    player.run(0.1f, 0.1f);
    EXPECT_EQ(player.playing(), "spin") << c.name;
    EXPECT_NEAR(player.state.current(0)->time, 0, 1e-5) << c.name;
    player.run(0.2f, 0.1f);
    EXPECT_NEAR(player.spinner().rotation, 18, 1e-3) << c.name;  // 0.2 s into the spin
  }

  Player chain;
  chain.state.addAnimation(0, "half", false, 5);  // an empty track starts at once
  chain.state.addAnimation(0, "long", false, 0);
  chain.state.addAnimation(0, "spin", false, 0);
  chain.frame(0);
  EXPECT_EQ(chain.playing(), "half");
  chain.frame(0.6f);
  EXPECT_EQ(chain.playing(), "long");
  // "half" is 0.5 s long, so a 0.6 s step carries 0.1 s into "long".
  EXPECT_NEAR(chain.state.current(0)->time, 0.1, 1e-5);  // the rest of the step plays on
  chain.frame(2);
  EXPECT_EQ(chain.playing(), "spin");
  // The second notice comes at clock 2.6, in the 2 s step that moves the chain on to "spin".
  EXPECT_EQ(chain.completions, (std::vector<Notice>{{0.6f, 0, 1}, {2.6f, 0, 1}}));
}

TEST(AnimationState, TheListenerMaySetQueueAndClearFromInsideTheCall) {
  Player setter;
  setter.onComplete = [&](int, int) { setter.state.setAnimation(0, "half", false); };
  setter.state.setAnimation(0, "spin", true);
  setter.frame(3.5f);  // three loops end in this step; the set replaces the entry they belong to
  EXPECT_EQ(setter.completions.size(), 1u);
  EXPECT_EQ(setter.playing(), "half");
  // The spinner's x is 0 because "half" was applied in that same frame, from its start.
  EXPECT_FLOAT_EQ(setter.spinner().x, 0);  // applied in the same frame, from its start

  Player queuer;
  queuer.onComplete = [&](int, int loop) {
    if (loop == 1) queuer.state.addAnimation(0, "long", true, 0);
  };
  queuer.state.setAnimation(0, "spin", true);
  queuer.run(1, 0.25f);
  EXPECT_EQ(queuer.playing(), "spin");
  // Queued behind a looping entry already past its first loop: starts with the next step.
  queuer.frame(0.25f);
  EXPECT_EQ(queuer.playing(), "long");
  // The whole 0.25 s step is played on "long".
  EXPECT_NEAR(queuer.state.current(0)->time, 0.25, 1e-5);

  Player clearer;
  clearer.onComplete = [&](int, int) { clearer.state.clearTracks(); };
  clearer.state.setAnimation(0, "spin", true);
  clearer.state.setAnimation(1, "half", true);
  clearer.run(1, 0.25f);
  EXPECT_EQ(clearer.playing(0), "");
  EXPECT_EQ(clearer.playing(1), "");
  EXPECT_EQ(clearer.completions.size(), 1u);  // track 1's notice from the same step belongs to a cleared track
  clearer.run(1, 0.25f);
  EXPECT_EQ(clearer.completions.size(), 1u);
}

TEST(AnimationState, TimeScaleAndEvents) {
  Player player;
  // A time scale of 2 doubles every step, so 0.125 s of frame time is 0.25 s of animation.
  player.state.setTimeScale(2);
  player.state.setAnimation(1, "spin", true);
  player.frame(0.125f);
  EXPECT_TRUE(player.events.empty());
  player.frame(0.125f);
  // After two frames the track time is 0.5. The tick event fires in the second frame, not the
  // first.
  EXPECT_NEAR(player.state.current(1)->time, 0.5, 1e-6);
  EXPECT_EQ(player.events, (std::vector<std::string>{"1:tick"}));
  player.run(0.5f, 0.125f);
  EXPECT_EQ(player.events.size(), 2u);
  // One animation second is half a clock second here, so the loop completes at clock 0.5. Two
  // ticks in all means one per loop.
  EXPECT_EQ(player.completions, (std::vector<Notice>{{0.5f, 1, 1}}));
}

TEST(AnimationState, UnknownAnimationIsLoggedAndChangesNothing) {
  Player player;
  player.state.setAnimation(0, "spin", true);
  testing_support::LogCapture log;
  // Both calls return false and log, and the current entry stays as it was.
  EXPECT_FALSE(player.state.setAnimation(0, "dance", true));
  EXPECT_FALSE(player.state.addAnimation(0, "dance", true, 0));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Animation not found: dance", "Animation not found: dance"}));
  EXPECT_EQ(player.playing(), "spin");
}
