#pragma once
// A skeleton driven by an animation state: animations set or queued on tracks, a delegate told when one
// completes, and a pause that freezes the pose.
#include <atomic>
#include <memory>
#include <string>

#include "nodes/skeleton_node.h"
#include "skeleton/animation_state.h"

namespace nodes {

class SkeletonAnimationNode;

// Told at the end of a non-looping animation and at the end of every loop of a looping one. The call comes
// after the node's state has settled; it may set or queue animations on the node, or remove the node.
class SkeletonAnimationDelegate {
 public:
  virtual ~SkeletonAnimationDelegate() = default;
  virtual void animationDidComplete(SkeletonAnimationNode& node, int track, int loopCount) = 0;
};

class SkeletonAnimationNode : public SkeletonNode, private skeleton::AnimationStateListener {
 public:
  // A node of this class made by initWithFile, or null when the file cannot be loaded.
  static std::shared_ptr<SkeletonAnimationNode> skeletonWithFile(const std::string& file, float scale);

  bool initWithFile(const std::string& file, float scale) override;

  skeleton::AnimationState& state() { return *state_; }
  // The state's set and queue (see skeleton/animation_state.h); false for an unknown animation.
  bool setAnimation(int track, const std::string& name, bool loop);
  bool addAnimation(int track, const std::string& name, bool loop, float delay);

  // Held weakly: a delegate that is gone is not called.
  void setDelegate(std::weak_ptr<SkeletonAnimationDelegate> delegate) { delegate_ = std::move(delegate); }

  bool paused() const { return _paused; }
  void setPaused(bool paused) { _paused = paused; }

  // While paused nothing moves. Otherwise the skeleton's clock and the state advance by dt x time scale, the
  // state is applied and the world transform updated. update(0) applies a newly set animation at once.
  void update(float dt) override;

 private:
  void animationDidComplete(int track, int loopCount) override;

  std::unique_ptr<skeleton::AnimationState> state_;
  std::weak_ptr<SkeletonAnimationDelegate> delegate_;
  std::atomic<bool> _paused{false};
};

}  // namespace nodes
