/*
 * Drives a skeleton animation node by hand with update calls and checks pausing, time scale,
 * queued animations and the completion delegate. A Recorder serves as both the delegate and the
 * clock: run advances its own clock and the node in fixed steps, and every completion is stored
 * with the clock's time, the track and the loop count. An optional hook runs after each
 * completion, so a test can set a new animation or remove the node from inside the callback. Poses
 * are read from the rotation of the "arm" bone in the figure fixture.
 */
#include "nodes/skeleton_animation_node.h"

#include <gtest/gtest.h>

#include <functional>

#include "skeleton_glue_support.h"

namespace {

// The frames must be registered before loading, because the skeleton's attachments are resolved
// from the sprite-frame cache; EXPECT rather than ASSERT because the helper returns a value.
std::shared_ptr<nodes::SkeletonAnimationNode> figure() {
  skeleton_glue::registerTestFrames();
  auto node = nodes::SkeletonAnimationNode::skeletonWithFile(skeleton_glue::fixture("figure.json"), 1);
  EXPECT_TRUE(node);
  return node;
}

float armRotation(nodes::SkeletonAnimationNode& node) { return node.skeleton().findBone("arm")->rotation; }

struct Completion {
  nodes::SkeletonAnimationNode* node;
  int track, loopCount;
  float at;
  // The defaulted comparison lets whole vectors of completions be compared; the exact float times
  // hold because steps of 0.25 add up without rounding.
  bool operator==(const Completion&) const = default;
};

class Recorder : public nodes::SkeletonAnimationDelegate {
 public:
  // Records the completion before running the hook, so the record survives even when the hook
  // removes the node.
  void animationDidComplete(nodes::SkeletonAnimationNode& node, int track, int loopCount) override {
    completions.push_back({&node, track, loopCount, clock});
    if (then) then(node);
  }
  void run(nodes::SkeletonAnimationNode& node, float seconds, float step) {
    // The step count is rounded rather than truncated: 3 / 0.25 gives 12 steps, and 0.9 / 0.1
    // gives 9 even if the division comes out a little under 9.
    for (int i = 0, n = static_cast<int>(seconds / step + 0.5f); i < n; ++i) {
      clock += step;
      node.update(step);
    }
  }
  float clock = 0;
  std::vector<Completion> completions;
  std::function<void(nodes::SkeletonAnimationNode&)> then;
};

}  // namespace

TEST(SkeletonAnimationNode, PauseFreezesThePoseAndUpdateZeroAppliesAtOnce) {
  auto node = figure();
  ASSERT_TRUE(node->setAnimation(0, "wave", true));
  node->update(0);
  EXPECT_FLOAT_EQ(armRotation(*node), -30);  // the first key, with no time gone by
  node->update(0.25f);
  EXPECT_NEAR(armRotation(*node), 15, 1e-3);
  const float worldX = node->skeleton().findBone("arm")->m00();

  node->setPaused(true);
  const float skeletonTime = node->skeleton().time();
  node->update(0.5f);
  EXPECT_NEAR(armRotation(*node), 15, 1e-3);
  EXPECT_FLOAT_EQ(node->skeleton().findBone("arm")->m00(), worldX);
  EXPECT_FLOAT_EQ(node->skeleton().time(), skeletonTime);
  // The track time stays at the 0.25 reached before the pause.
  EXPECT_DOUBLE_EQ(node->state().current(0)->time, 0.25);
  // A set while paused waits for the resume.
  node->setAnimation(0, "jump", false);
  node->update(0.1f);
  EXPECT_NEAR(armRotation(*node), 15, 1e-3);

  node->setPaused(false);
  // An update of zero after the resume is enough to apply the animation set while paused.
  node->update(0);
  EXPECT_FLOAT_EQ(armRotation(*node), 90);  // jump's first pose
  EXPECT_DOUBLE_EQ(node->state().current(0)->time, 0);
}

TEST(SkeletonAnimationNode, TimeScaleSpeedsSkeletonAndState) {
  auto node = figure();
  node->setAnimation(0, "wave", true);
  node->setTimeScale(1.5f);
  node->update(0.5f);
  // 0.5 seconds at scale 1.5 advances both clocks by 0.75.
  EXPECT_DOUBLE_EQ(node->state().current(0)->time, 0.75);
  EXPECT_FLOAT_EQ(node->skeleton().time(), 0.75f);
}

TEST(SkeletonAnimationNode, DelegateHearsEveryLoopAndTheEndOfAOneShot) {
  auto node = figure();
  auto recorder = std::make_shared<Recorder>();
  node->setDelegate(recorder);
  node->setAnimation(0, "wave", true);
  // 12 steps of 0.25; the looping wave completes once each second, so it reports loop counts 1, 2
  // and 3 at 1, 2 and 3 seconds.
  recorder->run(*node, 3, 0.25f);
  EXPECT_EQ(recorder->completions,
            (std::vector<Completion>{{node.get(), 0, 1, 1}, {node.get(), 0, 2, 2}, {node.get(), 0, 3, 3}}));

  recorder->completions.clear();
  recorder->clock = 0;
  node->setAnimation(1, "jump", false);
  // Track 0 is cleared so that only the one-shot on track 1 reports, once, at 0.5 seconds.
  node->state().clearTrack(0);
  recorder->run(*node, 2, 0.25f);
  EXPECT_EQ(recorder->completions, (std::vector<Completion>{{node.get(), 1, 1, 0.5f}}));
}

TEST(SkeletonAnimationNode, DelegateMayChainAnimationsOnTheNode) {
  auto node = figure();
  auto recorder = std::make_shared<Recorder>();
  recorder->then = [](nodes::SkeletonAnimationNode& n) { n.setAnimation(0, "wave", true); };
  node->setDelegate(recorder);
  node->setAnimation(0, "jump", false);
  recorder->run(*node, 0.5f, 0.25f);
  EXPECT_EQ(node->state().current(0)->animation->name(), "wave");
  EXPECT_FLOAT_EQ(armRotation(*node), -30);  // applied in the same step
}

TEST(SkeletonAnimationNode, DelegateMayRemoveTheNodeFromItsParent) {
  auto parent = engine::Node::create();
  std::weak_ptr<nodes::SkeletonAnimationNode> watched;
  {
    auto node = figure();
    watched = node;
    parent->addChild(node);
    node->setAnimation(0, "jump", false);
  }
  auto recorder = std::make_shared<Recorder>();
  recorder->then = [](nodes::SkeletonAnimationNode& n) { n.removeFromParent(true); };
  watched.lock()->setDelegate(recorder);
  // Only the parent owns the node now; the update runs through a plain pointer, as the scheduler's does.
  engine::Node* raw = parent->children().front().get();
  // The hook removes the node during its own update, which drops the last owner; the checks show
  // the node is gone and the callback was still recorded.
  raw->update(0.6f);
  EXPECT_EQ(recorder->completions.size(), 1u);
  EXPECT_EQ(parent->childrenCount(), 0u);
  EXPECT_TRUE(watched.expired());
}

TEST(SkeletonAnimationNode, QueuedAnimationStartsAfterItsDelay) {
  auto node = figure();
  node->setAnimation(0, "jump", false);
  node->addAnimation(0, "wave", true, 1.0f);
  Recorder clock;
  clock.run(*node, 0.9f, 0.1f);
  EXPECT_EQ(node->state().current(0)->animation->name(), "jump");
  // After the jump ends at 0.5 seconds the track keeps it current, holding its last pose until the
  // delay of 1 second runs out.
  EXPECT_FLOAT_EQ(armRotation(*node), 90);  // jump's last pose holds until then
  clock.run(*node, 0.1f, 0.1f);
  EXPECT_EQ(node->state().current(0)->animation->name(), "wave");
  EXPECT_FLOAT_EQ(armRotation(*node), -30);
}

TEST(SkeletonAnimationNode, ADelegateThatIsGoneIsNotCalled) {
  auto node = figure();
  {
    auto recorder = std::make_shared<Recorder>();
    node->setDelegate(recorder);
  }
  node->setAnimation(0, "jump", false);
  node->update(1);  // must not reach the destroyed recorder
  // An animation name the skeleton lacks makes setAnimation return false.
  EXPECT_FALSE(node->setAnimation(0, "nothing", true));
}
