/*
 * Tests the engine's touch dispatcher for targeted delegates: the order handlers hear a touch in,
 * claiming and swallowing, following a touch by its id, changes to the handler list during a
 * dispatch, weak holding, and switching dispatch off. Each test registers Handler objects through
 * the fixture's add, sends phases with send, and compares the shared log of "<name> <event> <id>"
 * lines with the expected sequence. The test's shared_ptrs are the only owners of the handlers;
 * the fixture owns the dispatcher and the log every handler writes to.
 */
#include "engine/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::TargetedTouchDelegate;
using engine::Touch;
using engine::TouchDispatcher;
using Phase = shell::TouchPhase;

// Logs "<name> <event> <id>" and claims touches as told.
class Handler : public TargetedTouchDelegate {
 public:
  // `claims` is what touchBegan returns. A handler built with false still logs "began" but is
  // given nothing later for that touch.
  Handler(std::string name, std::vector<std::string>* log, bool claims = true)
      : name_(std::move(name)), log_(log), claims_(claims) {}
  bool touchBegan(const Touch& t) override {
    note("began", t);
    // onBegan runs after the entry is logged and before the claim is returned. This lets a test
    // change the dispatcher's handler list while the dispatcher is calling this handler.
    if (onBegan) onBegan();
    return claims_;
  }
  void touchMoved(const Touch& t) override { note("moved", t); }
  void touchEnded(const Touch& t) override { note("ended", t); }
  void touchCancelled(const Touch& t) override { note("cancelled", t); }
  std::function<void()> onBegan;

 private:
  void note(const char* what, const Touch& t) { log_->push_back(name_ + " " + what + " " + std::to_string(t.id)); }
  std::string name_;
  std::vector<std::string>* log_;
  bool claims_;
};

// Only the id is set; the dispatcher tells touches apart by it, and the other fields keep their
// defaults.
Touch touchWithId(int id) {
  Touch t;
  t.id = id;
  return t;
}

class TouchDispatcherTest : public testing::Test {
 protected:
  // The returned pointer is the only owner shown here. A caller that discards it leaves the
  // handler with no owner, which is what the weak-holding test relies on.
  std::shared_ptr<Handler> add(const std::string& name, int priority, bool swallows, bool claims = true) {
    auto h = std::make_shared<Handler>(name, &log, claims);
    dispatcher.addTargetedDelegate(h, priority, swallows);
    return h;
  }
  // One touch per dispatch. The id defaults to 1, so the began, moved and ended sends of one test
  // all concern the same touch.
  void send(Phase phase, int id = 1) { dispatcher.dispatch(phase, {touchWithId(id)}); }

  TouchDispatcher dispatcher;
  std::vector<std::string> log;
};

// Priorities sort -128 < -127 < 0, so menu comes first and later comes last. The two -127 handlers
// run in the order they were added, so layer runs before layer2.
TEST_F(TouchDispatcherTest, LowerPriorityFirstThenOrderOfAdding) {
  auto layer = add("layer", -127, false);
  auto later = add("later", 0, false);
  auto menu = add("menu", -128, false);
  auto second = add("layer2", -127, false);
  send(Phase::Began);
  EXPECT_EQ(log, (std::vector<std::string>{"menu began 1", "layer began 1", "layer2 began 1", "later began 1"}));
}

// Trace: menu does not claim, so it swallows nothing. layer claims but does not swallow. swallower
// claims and swallows, so last never hears began. Moved and ended then reach only the two
// claimers, layer and swallower.
TEST_F(TouchDispatcherTest, SwallowingClaimHidesTheTouchFromLaterHandlers) {
  auto menu = add("menu", -128, true, /*claims=*/false);  // swallows only what it claims
  auto layer = add("layer", -127, false);
  auto swallower = add("swallower", -100, true);
  auto last = add("last", 0, false);
  send(Phase::Began);
  send(Phase::Moved);
  send(Phase::Ended);
  EXPECT_EQ(log, (std::vector<std::string>{"menu began 1", "layer began 1", "swallower began 1", "layer moved 1",
                                           "swallower moved 1", "layer ended 1", "swallower ended 1"}));
}

// OddOnly claims only odd ids (1 % 2 == 1), so touch 2 is never followed. After Cancelled the
// claim on touch 1 is over, so the final Moved logs nothing.
TEST_F(TouchDispatcherTest, OnlyClaimedTouchesAreFollowedPerTouchId) {
  struct OddOnly : TargetedTouchDelegate {
    std::vector<std::string>* log;
    bool touchBegan(const Touch& t) override { return t.id % 2 == 1; }
    void touchMoved(const Touch& t) override { log->push_back("odd moved " + std::to_string(t.id)); }
    void touchCancelled(const Touch& t) override { log->push_back("odd cancelled " + std::to_string(t.id)); }
  };
  auto odd = std::make_shared<OddOnly>();
  odd->log = &log;
  dispatcher.addTargetedDelegate(odd, 0, false);
  dispatcher.dispatch(Phase::Began, {touchWithId(1), touchWithId(2)});
  dispatcher.dispatch(Phase::Moved, {touchWithId(1), touchWithId(2)});
  dispatcher.dispatch(Phase::Cancelled, {touchWithId(1), touchWithId(2)});
  dispatcher.dispatch(Phase::Moved, {touchWithId(1)});  // no longer claimed
  EXPECT_EQ(log, (std::vector<std::string>{"odd moved 1", "odd cancelled 1"}));
}

// Removing victim during first's began keeps victim from hearing touch 1. newcomer, added
// mid-dispatch, is not called for touch 1 even though its -1000 sorts first. From touch 2 on, it
// runs before first.
TEST_F(TouchDispatcherTest, RemovedDuringDispatchHearsNothingMoreAddedJoinsNextEvent) {
  std::shared_ptr<Handler> victim;
  std::shared_ptr<Handler> newcomer;
  auto first = add("first", 0, false);
  victim = add("victim", 1, false);
  // The lambda captures victim, newcomer and the fixture by reference; all of them outlive both
  // sends.
  first->onBegan = [&] {
    dispatcher.removeDelegate(victim.get());
    newcomer = std::make_shared<Handler>("newcomer", &log);
    dispatcher.addTargetedDelegate(newcomer, -1000, false);
  };
  send(Phase::Began, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first began 1"}));
  // Cleared so that the second send neither removes victim again nor registers a second newcomer.
  first->onBegan = nullptr;
  log.clear();
  send(Phase::Began, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"newcomer began 2", "first began 2"}));
  EXPECT_FALSE(dispatcher.isRegistered(victim.get()));
}

// self swallows, but it removed itself inside its own touchBegan. Its claim is therefore dropped:
// next still hears began and ended, and self hears no ended.
TEST_F(TouchDispatcherTest, HandlerRemovingItselfWhileClaimingKeepsNoClaim) {
  auto self = add("self", 0, true);
  auto next = add("next", 1, false);
  self->onBegan = [&] { dispatcher.removeDelegate(self.get()); };
  send(Phase::Began);
  send(Phase::Ended);
  EXPECT_EQ(log, (std::vector<std::string>{"self began 1", "next began 1", "next ended 1"}));
}

// "gone" has no owner once add returns, so the dispatcher's weak reference has expired and it
// hears nothing. Adding keep a second time with other settings changes nothing.
TEST_F(TouchDispatcherTest, HandlersAreHeldWeaklyAndRegisteredOnce) {
  auto keep = add("keep", 0, false);
  add("gone", 0, false);                          // nobody owns it
  dispatcher.addTargetedDelegate(keep, 5, true);  // already registered: unchanged
  send(Phase::Began);
  send(Phase::Began, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"keep began 1", "keep began 2"}));
}

// setPriority moves b from 1 to -1, ahead of a at 0. After setDispatchEvents(false), dispatch
// delivers nothing.
TEST_F(TouchDispatcherTest, PriorityChangeAndSwitchingDispatchOff) {
  auto a = add("a", 0, false);
  auto b = add("b", 1, false);
  dispatcher.setPriority(-1, b.get());
  send(Phase::Began);
  EXPECT_EQ(log, (std::vector<std::string>{"b began 1", "a began 1"}));
  log.clear();
  dispatcher.setDispatchEvents(false);
  send(Phase::Began, 2);
  EXPECT_TRUE(log.empty());
}

}  // namespace
