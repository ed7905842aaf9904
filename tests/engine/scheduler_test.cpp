/*
 * Drives the scheduler through the engine fixture one step at a time and checks the order of work
 * in a step: actions first, then node updates by ascending priority, then timers. Updates keep
 * their place when rescheduled at the same priority, wait while their node is off stage, and
 * survive unscheduling, removal and new schedules made from inside an update. Timers fire on a
 * grid of their interval, at most once a step, and honour repeat counts, first delays and
 * invalidation. A paused director runs neither updates nor timers.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine/actions_instant.h"
#include "engine/engine_fixture.h"

namespace {

using namespace engine;
using engine_test::EngineTest;
using engine_test::TraceNode;

// A node whose update runs a test-supplied function.
class Scripted : public Node {
 public:
  explicit Scripted(std::function<void(Scripted&)> onUpdate) : onUpdate_(std::move(onUpdate)) {}
  // The step time is ignored; passing the node itself lets the function detach it while its own
  // update is running.
  void update(float) override { onUpdate_(*this); }

 private:
  std::function<void(Scripted&)> onUpdate_;
};

class SchedulerTest : public EngineTest {
 protected:
  // The TraceNode appends its name to log when its update runs, and it is put under the scene
  // because updates run only on stage.
  std::shared_ptr<TraceNode> trace(const std::string& name) {
    auto n = std::make_shared<TraceNode>(name, &log);
    scene->addChild(n);
    return n;
  }
  std::vector<std::string> log;
};

// Both timers have interval 0 and the default first delay, so each fires in this first step.
// Updates at the same priority run in the order they were scheduled, first before second, and
// second's action runs before every update, even early's at -1.
TEST_F(SchedulerTest, FrameOrderIsActionsThenUpdatesByPriorityThenTimers) {
  auto late = trace("late(+1)");
  auto first = trace("first(0)");
  auto second = trace("second(0)");
  auto early = trace("early(-1)");
  late->scheduleUpdate(1);
  first->scheduleUpdate();
  second->scheduleUpdate();
  early->scheduleUpdate(-1);
  first->schedule([&](Timer&) { log.push_back("timer A"); }, 0);
  director().scheduler().scheduleTimer([&](Timer&) { log.push_back("timer B"); }, 0);
  second->runAction(CallFunc::create([&] { log.push_back("action"); }));
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"action", "early(-1)", "first(0)", "second(0)", "late(+1)", "timer A",
                                           "timer B"}));
}

TEST_F(SchedulerTest, ReschedulingKeepsThePlaceUnlessThePriorityChanges) {
  auto a = trace("a");
  auto b = trace("b");
  a->scheduleUpdate();
  b->scheduleUpdate();
  a->scheduleUpdate();  // same priority: stays first
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  b->scheduleUpdate(-5);
  a->scheduleUpdate(-5);  // moved: last of its new priority
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(SchedulerTest, ChangesFromInsideAnUpdateAreSafe) {
  auto victim = trace("victim");
  auto doomed = trace("doomed");
  std::weak_ptr<Node> watchDoomed = doomed;
  auto newcomer = trace("newcomer");
  auto byTimer = trace("by timer");
  std::weak_ptr<Node> watchSelf;
  auto actor = std::make_shared<Scripted>([&](Scripted& self) {
    log.push_back("actor");
    victim->unscheduleUpdate();                              // later in this step: must not run
    if (auto d = watchDoomed.lock()) d->removeFromParent();  // later in this step, and freed at once
    newcomer->scheduleUpdate(-10);                           // runs from the next step on, even at a lower priority
    self.removeFromParent();                                 // the scene was its last owner
    log.push_back(self.parent() ? "still attached" : "detached, still alive");
  });
  watchSelf = actor;
  scene->addChild(actor);
  actor->scheduleUpdate(-1);
  victim->scheduleUpdate(0);
  doomed->scheduleUpdate(0);
  // The scene is now doomed's only owner, so its removal inside the actor destroys it mid-step,
  // which watchDoomed then confirms.
  doomed.reset();
  // Interval 0 and one repeat: the timer fires once, after the updates of the first step, so the
  // update it schedules first runs in the second step, behind newcomer at -10.
  byTimer->schedule([&](Timer&) { byTimer->scheduleUpdate(); }, 0, 1);
  // The scene is now the actor's only owner; the "detached, still alive" entry shows the node
  // outlives its own removal until its update returns.
  actor.reset();

  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"actor", "detached, still alive"}));
  EXPECT_TRUE(watchSelf.expired());
  EXPECT_TRUE(watchDoomed.expired());
  log.clear();
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"newcomer", "by timer"}));
}

TEST_F(SchedulerTest, UpdatesWaitOffStage) {
  auto node = std::make_shared<TraceNode>("n", &log);
  node->scheduleUpdate();  // scheduled before it is on stage
  step(0.1f);
  EXPECT_TRUE(log.empty());
  scene->addChild(node);
  step(0.1f);
  EXPECT_EQ(log.size(), 1u);
}

// Interval 0.02 with a first delay of one interval puts fires at 0.02, 0.04 and so on. Fifty-nine
// steps of 1/60 reach about 0.983 s, past 49 grid points, and the sixtieth reaches 1.0. No step is
// longer than the interval, so none crosses two points.
TEST_F(SchedulerTest, TimerFiresOnItsGridAtMostOncePerFrame) {
  int fires = 0;
  director().scheduler().scheduleTimer([&](Timer&) { ++fires; }, 0.02);
  steps(59, 1.0f / 60);
  EXPECT_EQ(fires, 49);
  step(1.0f / 60);
  EXPECT_EQ(fires, 50);  // fifty a second at sixty frames a second

  fires = 0;
  director().scheduler().unscheduleAll();
  director().scheduler().scheduleTimer([&](Timer&) { ++fires; }, 0.1);
  step(0.35f);  // three slots passed: one fire, the rest are skipped
  EXPECT_EQ(fires, 1);
  step(0.05f);  // the grid continues at 0.4
  EXPECT_EQ(fires, 2);
}

// Each case takes five steps of 0.25 s. "first fire at once" fires at 0, 0.5 and 1.0, giving 1, 2,
// 2, 3, 3; "long delay first" fires at 0.75, 1.0 and 1.25, giving 0, 0, 1, 2, 3.
TEST_F(SchedulerTest, TimerRepeatCountDelayAndInvalidation) {
  struct Case {
    const char* name;
    double interval;
    int times;
    double delay;
    std::vector<int> expectedAfterEachStep;
  };
  const Case cases[] = {
      {"one shot after its interval", 0.6, 1, Timer::kDelayOfOneInterval, {0, 0, 1, 1, 1}},
      {"three times", 0.25, 3, Timer::kDelayOfOneInterval, {1, 2, 3, 3, 3}},
      {"for ever", 0.25, Timer::kForever, Timer::kDelayOfOneInterval, {1, 2, 3, 4, 5}},
      {"first fire at once", 0.5, Timer::kForever, 0, {1, 2, 2, 3, 3}},
      {"long delay first", 0.25, Timer::kForever, 0.75, {0, 0, 1, 2, 3}},
      {"every frame", 0, 2, Timer::kDelayOfOneInterval, {1, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fires = 0;
    auto timer = director().scheduler().scheduleTimer([&](Timer&) { ++fires; }, c.interval, c.times, c.delay);
    for (int expected : c.expectedAfterEachStep) {
      step(0.25f);
      EXPECT_EQ(fires, expected);
    }
    // A timer with a finite count is no longer valid after its last fire; only a kForever timer
    // still is.
    EXPECT_EQ(timer->isValid(), c.times == Timer::kForever);
    timer->invalidate();
    step(10);
    EXPECT_EQ(fires, c.expectedAfterEachStep.back());
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
  }
}

TEST_F(SchedulerTest, TimerReplacingItselfFromItsCallback) {
  // The start timer invalidates itself and starts a repeating one, which counts from the next frame.
  int repeats = 0;
  std::shared_ptr<Timer> current;
  current = director().scheduler().scheduleTimer(
      [&](Timer& start) {
        start.invalidate();
        current = director().scheduler().scheduleTimer([&](Timer&) { ++repeats; }, 0.1);
      },
      0.6, 1);
  // The start timer fired at 0.6 and has left the scheduler. None of the new timer's 0.1 s has
  // passed yet, so three later steps of 0.1 give exactly three fires.
  step(0.6f);
  EXPECT_EQ(repeats, 0);
  EXPECT_EQ(director().scheduler().timerCount(), 1u);
  steps(3, 0.1f);
  EXPECT_EQ(repeats, 3);
  current->invalidate();
  step(0.1f);
  EXPECT_EQ(repeats, 3);
}

// The node's half-second timer counts only while the node is on stage. It gets 0.25 s before
// removal and 0.25 s after re-adding, which makes the one fire; the second spent off stage adds
// nothing.
TEST_F(SchedulerTest, TargetedTimersPauseOffStageAndDieWithCleanup) {
  int fires = 0;
  auto node = Node::create();
  scene->addChild(node);
  auto timer = node->schedule([&](Timer&) { ++fires; }, 0.5);
  step(0.25f);
  node->removeFromParent(false);
  steps(4, 0.25f);  // its clock stands still
  EXPECT_EQ(fires, 0);
  scene->addChild(node);
  step(0.25f);
  EXPECT_EQ(fires, 1);

  node->removeFromParent(true);
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(timer->target(), nullptr);
}

TEST_F(SchedulerTest, TimerKeepsItsTargetAliveWhileFiring) {
  std::weak_ptr<Node> watch;
  {
    auto node = Node::create();
    watch = node;
    scene->addChild(node);
    node->schedule(
        [&](Timer&) {
          watch.lock()->removeFromParent();
          EXPECT_FALSE(watch.expired());
        },
        0.1);
  }
  step(0.1f);
  EXPECT_TRUE(watch.expired());
}

TEST_F(SchedulerTest, PausedDirectorStepsNothing) {
  auto node = trace("n");
  node->scheduleUpdate();
  int fires = 0;
  director().scheduler().scheduleTimer([&](Timer&) { ++fires; }, 0);
  director().pause();
  steps(3, 0.1f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(fires, 0);
  director().resume();
  step(0.1f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(fires, 1);
}

}  // namespace
