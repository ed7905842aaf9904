/*
 * Runs the frame loop and the scene lifecycle. A requested scene waits in nextScene_ and is
 * swapped in inside mainLoop, after the scheduler step and before drawing. end() is deferred
 * through the inFrame_ flag until the frame finishes. Frame-loop start, stop and interval go
 * through frameLoop_ hooks, which do nothing while empty. Window size and content scale fall back
 * to the device profile, and touches are flipped into GL coordinates with a per-id record of where
 * each began.
 */
#include "engine/director.h"

#include "engine/renderer.h"
#include "engine/scene.h"
#include "os/device.h"
#include "os/main_queue.h"

namespace engine {

// --- Scenes ---

void Director::runWithScene(std::shared_ptr<Scene> scene) {
  // The scene is only queued here; it enters in the next mainLoop.
  replaceScene(std::move(scene));
  startAnimation();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  // A null scene is ignored and leaves any queued one in place.
  if (scene) nextScene_ = std::move(scene);
}

void Director::setNextScene() {
  // The old scene leaves while it is still the running one; a replacement it asks for on its way out waits
  // for the next frame.
  std::shared_ptr<Scene> next = std::move(nextScene_);
  nextScene_ = nullptr;
  if (runningScene_) {
    runningScene_->onExit();
    runningScene_->cleanup();
  }
  runningScene_ = std::move(next);
  // Precondition: called only when nextScene_ is set, since the new scene is dereferenced.
  runningScene_->onEnter();
}

void Director::end() {
  // Deferred while a frame runs, so scenes and actions are not torn down in the middle of the
  // scheduler step or the drawing.
  if (inFrame_) {
    purgeRequested_ = true;
  } else {
    purge();
  }
}

void Director::purge() {
  purgeRequested_ = false;
  nextScene_ = nullptr;
  // runningScene_ is already empty while the old scene exits.
  if (std::shared_ptr<Scene> old = std::move(runningScene_)) {
    old->onExit();
    old->cleanup();
  }
  scheduler_.unscheduleAll();
  touchDispatcher_.removeAllDelegates();
  touchStarts_.clear();
  stopAnimation();
  paused_ = false;
  nextDeltaTimeZero_ = false;
}

// --- Frame loop ---

void Director::startAnimation() {
  animating_ = true;
  if (frameLoop_.start) frameLoop_.start();
}

void Director::stopAnimation() {
  animating_ = false;
  if (frameLoop_.stop) frameLoop_.stop();
}

void Director::setAnimationInterval(double seconds) {
  // Zero or negative intervals are ignored.
  if (seconds <= 0) return;
  animationInterval_ = seconds;
  if (frameLoop_.setInterval) frameLoop_.setInterval(seconds);
}

void Director::mainLoop(double dt) {
  inFrame_ = true;
  // Posted tasks run first, so their effects are part of this frame's step.
  os::MainQueue::instance().drain();
  // Negative dt is treated as 0, like a requested zero step.
  if (nextDeltaTimeZero_ || dt < 0) {
    dt = 0;
    nextDeltaTimeZero_ = false;
  }
  deltaTime_ = static_cast<float>(dt);
  if (!paused_) scheduler_.update(deltaTime_);
  if (nextScene_) setNextScene();
  drawScene();
  // Counted even while paused or without a renderer.
  ++totalFrames_;
  inFrame_ = false;
  if (purgeRequested_) purge();
}

void Director::drawScene() {
  if (!renderer_) return;
  renderer_->beginFrame(clearColor_);
  if (runningScene_) runningScene_->visit(*renderer_);
  if (notificationNode_) notificationNode_->visit(*renderer_);
  renderer_->endFrame();
}

void Director::setNotificationNode(std::shared_ptr<Node> node) {
  // Setting the same node again does nothing, which avoids a spurious exit and enter pair.
  if (node == notificationNode_) return;
  if (notificationNode_) notificationNode_->onExit();
  notificationNode_ = std::move(node);
  if (notificationNode_) notificationNode_->onEnter();
}

// --- Window and coordinates ---

Size Director::winSize() const {
  if (winSize_) return *winSize_;
  const os::DeviceProfile& device = os::currentDevice();
  return {device.widthPoints, device.heightPoints};
}

float Director::contentScaleFactor() const { return contentScale_ ? *contentScale_ : os::currentDevice().scale; }

// For example, 480 x 320 points at scale 2 gives 960 x 640.
Size Director::winSizeInPixels() const { return winSize() * contentScaleFactor(); }

// Flips y against the window height. With a height of 320, y = 20 becomes 300, and applying the
// flip again restores it, so both conversions are the same formula.
Vec2 Director::convertToGL(Vec2 uiPoint) const { return {uiPoint.x, winSize().height - uiPoint.y}; }

Vec2 Director::convertToUI(Vec2 glPoint) const { return {glPoint.x, winSize().height - glPoint.y}; }

// --- Input ---

void Director::handleTouches(shell::TouchPhase phase, const std::vector<shell::Touch>& touches) {
  std::vector<Touch> converted;
  converted.reserve(touches.size());
  for (const shell::Touch& t : touches) {
    Touch touch;
    touch.id = t.id;
    touch.locationInView = {t.x, t.y};
    touch.location = convertToGL(touch.locationInView);
    // A beginning touch has no earlier position, so its previous location is the current one.
    touch.previousLocation =
        phase == shell::TouchPhase::Began ? touch.location : convertToGL({t.previousX, t.previousY});
    if (phase == shell::TouchPhase::Began) touchStarts_[t.id] = touch.location;
    auto start = touchStarts_.find(t.id);
    // If the Began phase was never seen for this id, the start falls back to the current location.
    touch.startLocation = start != touchStarts_.end() ? start->second : touch.location;
    // The entry is erased only after its start was copied, so the ending touch still carries it
    // and a later touch with the same id starts fresh.
    if (phase == shell::TouchPhase::Ended || phase == shell::TouchPhase::Cancelled) touchStarts_.erase(t.id);
    converted.push_back(touch);
  }
  touchDispatcher_.dispatch(phase, converted);
}

}  // namespace engine
