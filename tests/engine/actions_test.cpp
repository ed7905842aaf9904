// Values of actions over time, driven by real frame steps of the director.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/engine_fixture.h"

namespace {

using namespace engine;
using engine_test::EngineTest;

using Getter = std::function<float(const Node&)>;
const Getter kX = [](const Node& n) { return n.position().x; };
const Getter kY = [](const Node& n) { return n.position().y; };
const Getter kScaleX = [](const Node& n) { return n.scaleX(); };
const Getter kScaleY = [](const Node& n) { return n.scaleY(); };
const Getter kRotation = [](const Node& n) { return n.rotation(); };
// Opacity and red are integer channels, converted so rounded results such as 191 compare under the
// same EXPECT_NEAR as the other getters.
const Getter kOpacity = [](const Node& n) { return static_cast<float>(n.opacity()); };
const Getter kRed = [](const Node& n) { return static_cast<float>(n.color().r); };

struct ActionCase {
  const char* name;
  std::function<void(Node&)> setup;
  // A factory, so each run builds a fresh action rather than reusing one that has already run.
  std::function<std::shared_ptr<Action>()> make;
  float dt;
  Getter value;
  std::vector<float> expected;  // after each step
  // The step count after which numberOfRunningActions drops from 1 to 0. A case with doneAfter 1
  // completes in its first step.
  size_t doneAfter;             // steps until the action has left the node
};

class ActionValuesTest : public EngineTest {};

TEST_F(ActionValuesTest, ValuesOverTime) {
  const auto none = [](Node&) {};
  // The one-line cases work out as follows. ScaleBy 0.5 from 2 reaches 1 and passes 1.5 half-way.
  // RotateTo 270 from 0 turns −90, so it reads −45 half-way. From 370 it heads to 0 as if from 10,
  // so it reads 5 half-way. FadeTo rounds 191.25, 127.5 and 63.75 to 191, 128 and 64. The eased
  // fade gives 255 × (1 − √t), rounded: 128, 75, 34, 0.
  const ActionCase cases[] = {
      {"move to",
       none,
       [] {
         // Each 0.25 s step covers a quarter of the 1 s, so x goes 25, 50, 75, 100.
         return MoveTo::create(1, {100, -50});
       },
       0.25f,
       kX,
       {25, 50, 75, 100},
       4},
      {"move to, y",
       none,
       [] {
         return MoveTo::create(1, {100, -50});
       },
       0.5f,
       kY,
       {-25, -50},
       2},
      {"move by from a start",
       [](Node& n) { n.setPosition(5, 0); },
       [] {
         // MoveBy adds to the start position: after 0.5 of 2 s, x = 5 + 10 × 0.25 = 7.5.
         return MoveBy::create(2, {10, 0});
       },
       0.5f,
       kX,
       {7.5f, 10, 12.5f, 15},
       4},
      {"scale to", none, [] { return ScaleTo::create(1, 3); }, 0.5f, kScaleX, {2, 3}, 2},
      {"scale to x and y", none, [] { return ScaleTo::create(1, 3, -1); }, 0.5f, kScaleY, {0, -1}, 2},
      {"scale by",
       [](Node& n) { n.setScale(2); },
       [] { return ScaleBy::create(1, 0.5f); },
       0.5f,
       kScaleX,
       {1.5f, 1},
       2},
      {"rotate by", none, [] { return RotateBy::create(1, 720); }, 0.5f, kRotation, {360, 720}, 2},
      {"rotate to takes the short way", none, [] { return RotateTo::create(1, 270); }, 0.5f, kRotation, {-45, -90}, 2},
      {"rotate to from beyond a turn",
       [](Node& n) { n.setRotation(370); },
       [] { return RotateTo::create(1, 0); },
       0.5f,
       kRotation,
       {5, 0},
       2},
      {"fade to rounds", none, [] { return FadeTo::create(1, 0); }, 0.25f, kOpacity, {191, 128, 64, 0}, 4},
      {"fade in",
       [](Node& n) { n.setOpacity(0); },
       [] { return FadeIn::create(0.5f); },
       0.25f,
       kOpacity,
       {128, 255},
       2},
      {"fade out", none, [] { return FadeOut::create(0.5f); }, 0.25f, kOpacity, {128, 0}, 2},
      {"tint to",
       none,
       [] {
         // Red falls toward 0; half-way it reads 128, the rounded middle.
         return TintTo::create(1, {0, 0, 0});
       },
       0.5f,
       kRed,
       {128, 0},
       2},
      {"delay changes nothing", none, [] { return DelayTime::create(1); }, 0.5f, kX, {0, 0}, 2},
      {"ease in rate 2",
       none,
       [] {
         // EaseIn raises the time to the rate: 0.5² = 0.25 gives x 25, and the end stays at 1.
         return EaseIn::create(MoveTo::create(1, {100, 0}), 2);
       },
       0.5f,
       kX,
       {25, 100},
       2},
      {"ease in rate 3",
       none,
       [] {
         // With rate 3, 0.5³ = 0.125 gives 12.5.
         return EaseIn::create(MoveTo::create(1, {100, 0}), 3);
       },
       0.5f,
       kX,
       {12.5f, 100},
       2},
      {"ease out rate 2",
       none,
       [] {
         // EaseOut takes the rate-th root of the time: √0.25 = 0.5, √0.5 ≈ 0.7071 and √0.75 ≈
         // 0.8660 give 50, 70.71 and 86.60.
         return EaseOut::create(MoveTo::create(1, {100, 0}), 2);
       },
       0.25f,
       kX,
       {50, 70.710678f, 86.602540f, 100},
       4},
      {"ease in-out rate 2",
       none,
       [] {
         // EaseInOut eases in over the first half and mirrors it over the second. At 0.25, 0.5 ×
         // (2 × 0.25)² = 0.125 gives 12.5. At 0.75, 1 − 0.125 gives 87.5.
         return EaseInOut::create(MoveTo::create(1, {100, 0}), 2);
       },
       0.25f,
       kX,
       {12.5f, 50, 87.5f, 100},
       4},
      {"ease in-out rate 3",
       none,
       [] {
         // With rate 3, 0.5 × 0.5³ = 0.0625 gives 6.25, and the mirror at 0.75 gives 93.75.
         return EaseInOut::create(MoveTo::create(1, {100, 0}), 3);
       },
       0.25f,
       kX,
       {6.25f, 50, 93.75f, 100},
       4},
      {"ease out fade",
       none,
       [] { return EaseOut::create(FadeTo::create(0.4f, 0), 2); },
       0.1f,
       kOpacity,
       {128, 75, 34, 0},
       4},
      {"zero duration move",
       none,
       [] {
         // A zero-length action completes in its first step, jumping straight to its end value.
         return MoveBy::create(0, {10, 0});
       },
       0.5f,
       kX,
       {10},
       1},
      {"zero duration move in a zero dt frame",
       none,
       [] {
         // Even a step with dt 0 completes it, so a zero duration does not wait for time to pass.
         return MoveBy::create(0, {10, 0});
       },
       0,
       kX,
       {10},
       1},
      {"zero duration rotate", none, [] { return RotateBy::create(0, -4); }, 0.1f, kRotation, {-4}, 1},
      {"zero duration fade", none, [] { return FadeTo::create(0, 255); }, 0.1f, kOpacity, {255}, 1},
      {"long frame completes",
       none,
       [] {
         // A 5 s step on a 1 s action stops at the end point rather than going on to 500.
         return MoveTo::create(1, {100, 0});
       },
       5,
       kX,
       {100},
       1},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = Node::create();
    scene->addChild(node);
    c.setup(*node);
    node->runAction(c.make());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      step(c.dt);
      EXPECT_NEAR(c.value(*node), c.expected[i], 1e-3f) << "after step " << i + 1;
      // The action counts as running until its doneAfter-th step, when it has left the node.
      EXPECT_EQ(node->numberOfRunningActions(), i + 1 < c.doneAfter ? 1u : 0u) << "after step " << i + 1;
    }
    // Each case gets its own node, taken off the scene before the next case begins.
    node->removeFromParent();
  }
}

class ActionCompositionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    node = Node::create();
    scene->addChild(node);
  }
  std::shared_ptr<CallFunc> record(const char* what) {
    // Captures this and the label, and appends the label to calls when the callback runs. The
    // pointer must still be valid at that time, as string literals are.
    return CallFunc::create([this, what] { calls.push_back(what); });
  }
  std::shared_ptr<Node> node;
  std::vector<std::string> calls;
};

TEST_F(ActionCompositionTest, SequenceRunsPartsInTurnAndCarriesTimeOver) {
  node->runAction(Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})}));
  step(0.5f);
  EXPECT_EQ(node->position(), (Vec2{5, 0}));
  step(1.0f);  // crosses into the second part: the first completes exactly, the second is half-way
  EXPECT_EQ(node->position(), (Vec2{10, 5}));
  step(0.5f);
  EXPECT_EQ(node->position(), (Vec2{10, 10}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, InstantPartsRunInOrderInTheStepThatReachesThem) {
  node->runAction(Sequence::create({record("a"), MoveBy::create(0, {5, 0}), record("b"), DelayTime::create(0.5f),
                                    record("c"), Hide::create(), record("d")}));
  // The first 0.1 s runs a, the zero-length move and b, then spends the rest in the delay. c is
  // still 0.4 s away.
  step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(node->position().x, 5);
  // This step ends the delay exactly, and the instants after it (c, Hide, d) all run within that
  // same step.
  step(0.4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, SequenceOfOnlyInstantsCompletesInOneStep) {
  node->runAction(Sequence::create({record("a"), Show::create(), Place::create({3, 4}), record("b")}));
  step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(node->position(), (Vec2{3, 4}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, SpawnRunsPartsTogetherForTheLongest) {
  // The Spawn lasts as long as its 1 s move. The fade ends at 0.5 s, and the callback runs once,
  // at the start.
  node->runAction(Spawn::create({MoveBy::create(1, {10, 0}), FadeTo::create(0.5f, 0), record("now")}));
  step(0.25f);
  EXPECT_FLOAT_EQ(node->position().x, 2.5f);
  // Half-way through the 0.5 s fade, 127.5 rounds to 128.
  EXPECT_EQ(node->opacity(), 128);
  EXPECT_EQ(calls.size(), 1u);
  step(0.25f);
  EXPECT_EQ(node->opacity(), 0);
  // The fade has finished, but the Spawn keeps running for its longer part.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  step(0.5f);
  EXPECT_FLOAT_EQ(node->position().x, 10);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionCompositionTest, RepeatRestartsItsPart) {
  node->runAction(Repeat::create(MoveBy::create(1, {10, 0}), 3));
  step(0.5f);
  EXPECT_FLOAT_EQ(node->position().x, 5);
  step(1.0f);  // across the end of the first round
  // The 1 s step ends the first round at 1 s and carries 0.5 s into the second, so x = 10 + 5 =
  // 15.
  EXPECT_FLOAT_EQ(node->position().x, 15);
  step(1.0f);
  EXPECT_FLOAT_EQ(node->position().x, 25);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  step(0.5f);
  EXPECT_FLOAT_EQ(node->position().x, 30);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, RepeatedInstantShakesAllHappenInOrder) {
  // Four rounds of an instant move, an instant turn and a wait.
  node->runAction(Repeat::create(
      Sequence::create({MoveBy::create(0, {1, 0}), RotateBy::create(0, 2), DelayTime::create(0.1f)}), 4));
  // A tiny step runs the first round's move and turn and starts its 0.1 s wait.
  step(0.01f);
  EXPECT_EQ(node->position().x, 1);
  EXPECT_EQ(node->rotation(), 2);
  // At 0.11 s the first wait is over, so round two's instant move runs and x becomes 2.
  step(0.1f);
  EXPECT_EQ(node->position().x, 2);
  // Rounds three and four follow. The fourth wait ends at 0.4 s, inside the last step, so the
  // Repeat is done.
  steps(3, 0.1f);
  EXPECT_EQ(node->position().x, 4);
  EXPECT_EQ(node->rotation(), 8);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);

  // All three rounds of an instant run within one step.
  node->runAction(Repeat::create(record("tick"), 3));
  step(0.01f);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionCompositionTest, RepeatForeverCarriesTheLeftOverTime) {
  node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
  steps(10, 0.4f);
  // Rounds restart from where the node is, and the 0.2 s over each round's end counts in the next.
  EXPECT_NEAR(node->position().x, 40, 1e-3f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionCompositionTest, PulseForEverBetweenTwoScales) {
  // Each ScaleTo runs 1.1 s with EaseInOut at rate 2, so half its time gives half its change:
  // going from 1 to 0.75, it passes 0.875 at 0.55 s.
  node->runAction(RepeatForever::create(Sequence::create(
      {EaseInOut::create(ScaleTo::create(1.1f, 0.75f), 2), EaseInOut::create(ScaleTo::create(1.1f, 1), 2)})));
  step(0.55f);
  EXPECT_NEAR(node->scale(), 0.875f, 1e-4f);
  step(0.55f);
  EXPECT_NEAR(node->scale(), 0.75f, 1e-4f);
  // The second ScaleTo brings the scale back to 1 at 2.2 s. The loop then starts again and is back
  // at 0.875 after another 0.55 s.
  step(1.1f);
  EXPECT_NEAR(node->scale(), 1, 1e-4f);
  step(0.55f);
  EXPECT_NEAR(node->scale(), 0.875f, 1e-4f);
}

TEST_F(ActionCompositionTest, RepeatForeverOfAnInstantRunsOncePerStep) {
  // Each instant round completes in a step, but the next round waits for the next step rather than
  // looping within the same one.
  node->runAction(RepeatForever::create(Sequence::create({record("tick")})));
  steps(3, 0.1f);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionCompositionTest, EasedSequenceEasesTheWholeTimeline) {
  node->runAction(EaseIn::create(Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})}), 2));
  step(1);  // half the time, a quarter of the way: half-way through the first part
  EXPECT_FLOAT_EQ(node->position().x, 5);
  EXPECT_FLOAT_EQ(node->position().y, 0);
  step(1);
  EXPECT_EQ(node->position(), (Vec2{10, 10}));
}

TEST_F(ActionCompositionTest, StoppingACompositeStopsItsRunningPart) {
  auto inner = MoveBy::create(1, {10, 0});
  auto sequence = node->runAction(Sequence::create({DelayTime::create(0.5f), inner}));
  // At 0.75 s the 0.5 s delay is done and the inner move has run 0.25 s, so x is 2.5.
  step(0.75f);
  EXPECT_TRUE(inner->isRunning());
  node->stopAction(sequence);
  EXPECT_FALSE(inner->isRunning());
  EXPECT_FALSE(sequence->isRunning());
  // Stopping the Sequence returned by runAction also stopped its part, so this step leaves x at
  // 2.5.
  step(1);
  EXPECT_FLOAT_EQ(node->position().x, 2.5f);
}

TEST_F(ActionCompositionTest, NodeRemovesItselfFromItsOwnCallback) {
  std::weak_ptr<Node> watch = node;
  // The callback removes the node, which the scene alone owns, so the node is destroyed there and
  // the record after it does not run.
  node->runAction(Sequence::create(
      {DelayTime::create(0.1f), CallFuncN::create([](Node& n) { n.removeFromParent(); }), record("after removal")}));
  node->runAction(RotateBy::create(1, 90));
  node.reset();  // the scene is now the only owner
  step(0.1f);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(ActionCompositionTest, RemoveSelfEndsTheChain) {
  std::weak_ptr<Node> watch = node;
  // The default RemoveSelf cleans up. Once the fade's second half ends, the node is removed and
  // destroyed, and the record after it does not run.
  node->runAction(Sequence::create({FadeOut::create(0.2f), RemoveSelf::create(), record("never")}));
  node.reset();
  step(0.1f);
  // Half-way through the fade, the scene still holds the node.
  EXPECT_FALSE(watch.expired());
  step(0.1f);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(calls.empty());
}

TEST_F(ActionCompositionTest, RemovalWithoutCleanupLetsTheChainFinish) {
  // RemoveSelf(false) takes the node off the scene without stopping its actions, so the record
  // runs in the same step. The fixture's pointer keeps the node alive.
  node->runAction(Sequence::create({RemoveSelf::create(false), record("still runs")}));
  step(0.1f);
  EXPECT_EQ(node->parent(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"still runs"}));
}

}  // namespace
