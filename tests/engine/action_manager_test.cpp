/*
 * Tests how nodes hand actions to the director's action manager and how those actions advance
 * through frame steps. They cover tagging and stopping, one node per action object, and pausing at
 * the node and director level. They also cover changes made from callbacks in the middle of a
 * step: new actions, removal of a node not yet walked, and clearing everything. Each test adds
 * fresh nodes to the fixture's scene and moves time only with step.
 */
#include "engine/action_manager.h"

#include <gtest/gtest.h>

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/engine_fixture.h"
#include "support/log_capture.h"

namespace {

using namespace engine;
using engine_test::EngineTest;

class ActionManagerTest : public EngineTest {
 protected:
  // The scene holds the node, so it stays on stage and its actions are stepped. Tests that drop
  // their own pointer rely on the scene being the last owner.
  std::shared_ptr<Node> addNode() {
    auto n = Node::create();
    scene->addChild(n);
    return n;
  }
};

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
  auto node = addNode();
  auto move = MoveBy::create(1, {10, 0});
  move->setTag(5);
  node->runAction(move);
  node->runAction(RotateBy::create(1, 90));
  EXPECT_EQ(node->getActionByTag(5), move);
  EXPECT_EQ(node->getActionByTag(6), nullptr);
  node->stopActionByTag(5);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_FALSE(move->isRunning());
  // Only the tagged MoveBy stopped: half a second later x is still 0, while the RotateBy has
  // turned 90 × 0.5 = 45.
  step(0.5f);
  EXPECT_EQ(node->position().x, 0);
  EXPECT_EQ(node->rotation(), 45);
}

TEST_F(ActionManagerTest, AnActionObjectRunsOnOneNodeAtATime) {
  testing_support::LogCapture capture;
  auto a = addNode();
  auto b = addNode();
  auto move = MoveBy::create(1, {10, 0});
  EXPECT_EQ(a->runAction(move), move);
  // The move already runs on a, so b is refused with nullptr, gains no action, and exactly one log
  // line is written.
  EXPECT_EQ(b->runAction(move), nullptr);
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(a->runAction(nullptr), nullptr);
}

TEST_F(ActionManagerTest, PausedNodesActionsStandStill) {
  auto node = addNode();
  node->runAction(MoveBy::create(1, {10, 0}));
  node->pauseSchedulerAndActions();
  step(0.5f);
  EXPECT_EQ(node->position().x, 0);
  // Paused time is not counted. After resuming, half a second moves the node 5, half of 10, rather
  // than the whole way.
  node->resumeSchedulerAndActions();
  step(0.5f);
  EXPECT_EQ(node->position().x, 5);

  director().pause();
  step(0.5f);
  EXPECT_EQ(node->position().x, 5);
  director().resume();
}

TEST_F(ActionManagerTest, ActionsStartedDuringAStepBeginInTheNextFrame) {
  auto a = addNode();
  auto b = addNode();
  // a's callback gives both a (already walked) and b (not yet walked) a new action: neither moves this frame.
  a->runAction(CallFunc::create([&] {
    a->runAction(MoveBy::create(1, {10, 0}));
    b->runAction(MoveBy::create(1, {10, 0}));
  }));
  b->runAction(DelayTime::create(5));
  step(0.5f);
  EXPECT_EQ(a->position().x, 0);
  EXPECT_EQ(b->position().x, 0);
  // The actions started in the callback begin from zero in this second frame, so both nodes reach
  // half of 10.
  step(0.5f);
  EXPECT_EQ(a->position().x, 5);
  EXPECT_EQ(b->position().x, 5);
}

TEST_F(ActionManagerTest, CallbackMayRemoveAndDestroyANodeNotYetWalked) {
  auto a = addNode();
  auto b = addNode();
  std::weak_ptr<Node> watchB = b;
  int bSteps = 0;
  // The callback keeps a raw pointer, so it does not keep b alive once the test drops its own
  // pointer.
  a->runAction(CallFunc::create([bp = b.get()] { bp->removeFromParent(); }));
  b->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++bSteps; })})));
  b.reset();
  step(0.1f);  // a's callback removes b, whose last owner was the scene, before b's turn
  EXPECT_TRUE(watchB.expired());
  EXPECT_EQ(bSteps, 0);
}

TEST_F(ActionManagerTest, StoppingEverythingFromACallbackIsSafe) {
  auto a = addNode();
  auto b = addNode();
  // Clearing every action from inside a's callback also drops a's MoveBy and b's MoveBy before
  // either is applied in that step.
  a->runAction(CallFunc::create([&] { director().actionManager().removeAllActions(); }));
  a->runAction(MoveBy::create(1, {10, 0}));
  b->runAction(MoveBy::create(1, {10, 0}));
  step(0.5f);
  EXPECT_EQ(a->position().x, 0);
  EXPECT_EQ(b->position().x, 0);
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StoppingOwnActionsAndStartingNewOnesFromACallback) {
  auto node = addNode();
  node->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([](Node& n) {
                                      n.stopAllActions();
                                      n.runAction(ScaleTo::create(0.1f, 2));
                                    }),
                                    MoveBy::create(1, {10, 0})}));
  step(0.1f);
  // The sequence stopped along with everything else; the one running action is the ScaleTo started
  // in the callback, which completes in the next 0.1 s step.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  step(0.1f);
  EXPECT_FLOAT_EQ(node->scale(), 2);
  EXPECT_EQ(node->position().x, 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
