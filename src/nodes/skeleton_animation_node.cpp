/*
 * Wraps a skeleton with an animation state created at init, which this node listens to and
 * advances in update. Completions are passed on to a weakly held delegate.
 */
#include "nodes/skeleton_animation_node.h"

namespace nodes {

std::shared_ptr<SkeletonAnimationNode> SkeletonAnimationNode::skeletonWithFile(const std::string& file, float scale) {
  return createWithFile<SkeletonAnimationNode>(file, scale);
}

bool SkeletonAnimationNode::initWithFile(const std::string& file, float scale) {
  if (!SkeletonNode::initWithFile(file, scale)) return false;
  state_ = std::make_unique<skeleton::AnimationState>(skeletonData());
  // The state reports completions back to this node through animationDidComplete.
  state_->setListener(this);
  return true;
}

bool SkeletonAnimationNode::setAnimation(int track, const std::string& name, bool loop) {
  // Also false when init never created a state.
  return state_ && state_->setAnimation(track, name, loop);
}

bool SkeletonAnimationNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  return state_ && state_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimationNode::update(float dt) {
  if (_paused || !state_) return;
  // The delegate may remove this node from inside the state's update; keep it alive until the step is done.
  const std::shared_ptr<engine::Node> keepAlive = weak_from_this().lock();
  SkeletonNode::update(dt);
  state_->update(dt * timeScale());
  // Applying after the step makes the pose show this frame's time; the world transform then
  // follows the new bone values.
  state_->apply(skeleton());
  skeleton().updateWorldTransform();
}

void SkeletonAnimationNode::animationDidComplete(int track, int loopCount) {
  if (const std::shared_ptr<SkeletonAnimationDelegate> delegate = delegate_.lock()) {
    delegate->animationDidComplete(*this, track, loopCount);
  }
}

}  // namespace nodes
