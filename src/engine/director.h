#pragma once
// The director: runs one scene at a time and steps the frame.
//
// One frame (mainLoop):
//   1. the main queue's posted tasks run (os::MainQueue::drain);
//   2. the scheduler steps by dt (actions, updates, timers; see scheduler.h), unless the director is paused;
//      dt is 0 in the frame after setNextDeltaTimeZero(true);
//   3. a scene replacement asked for before this point is applied: the old scene leaves the stage and is
//      cleaned up, the new one enters;
//   4. the running scene is drawn through the renderer, when one is set, then the notification node over it.
// So a scene given to runWithScene or replaceScene runs its first update in the frame after it entered.
//
// Window size is in points and the content scale is pixels per point; both come from the current device
// profile unless set. Touches from the shell arrive in points with the origin at the top-left; handlers get
// them in GL coordinates (origin bottom-left) through the touch dispatcher.
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/touch_dispatcher.h"
#include "os/service.h"
#include "shell/touch.h"

namespace engine {

class Node;
class Renderer;
class Scene;

class Director : public os::Service<Director> {
 public:
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return scheduler_.actionManager(); }
  TouchDispatcher& touchDispatcher() { return touchDispatcher_; }

  // --- Scenes ---
  // Both take effect in the next frame step (point 3 above); runWithScene also starts the frame loop.
  void runWithScene(std::shared_ptr<Scene> scene);
  void replaceScene(std::shared_ptr<Scene> scene);
  const std::shared_ptr<Scene>& runningScene() const { return runningScene_; }
  bool hasPendingScene() const { return nextScene_ != nullptr; }
  // The running scene leaves the stage and is released, every schedule, action and touch handler is
  // dropped, and the frame loop stops. Inside a frame this happens at the end of that frame.
  void end();

  // --- Frame loop ---
  // Paused: frames still run and draw, but the scheduler does not step (no updates, actions or timers).
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Start and stop the shell's display link (no effect when not attached to the shell).
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds);
  double animationInterval() const { return animationInterval_; }
  // The next frame step uses dt = 0 (after a pause in the app's life, so time away does not count).
  void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
  bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }

  // Runs one frame with dt seconds since the previous one.
  void mainLoop(double dt);
  // Draws the running scene (point 4 above).
  void drawScene();
  uint64_t totalFrames() const { return totalFrames_; }
  // The dt the last frame stepped the scheduler with.
  float deltaTime() const { return deltaTime_; }

  // --- Drawing ---
  // Not owned; null draws nothing (the state of tests and headless simulations).
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // A node drawn over whatever scene runs, in the same frame (the app's modal alerts): it stays across scene
  // changes, is on stage while set, and is visited after the running scene in window coordinates.
  void setNotificationNode(std::shared_ptr<Node> node);
  const std::shared_ptr<Node>& notificationNode() const { return notificationNode_; }
  void setClearColor(Color4F color) { clearColor_ = color; }
  Color4F clearColor() const { return clearColor_; }

  // --- Window and coordinates ---
  Size winSize() const;
  Size winSizeInPixels() const;
  void setWinSize(std::optional<Size> points) { winSize_ = points; }
  float contentScaleFactor() const;
  void setContentScaleFactor(std::optional<float> scale) { contentScale_ = scale; }
  // A point in the window (points, origin top-left) in GL coordinates (origin bottom-left), and back.
  Vec2 convertToGL(Vec2 uiPoint) const;
  Vec2 convertToUI(Vec2 glPoint) const;

  // --- Input ---
  // Converts touches from the window and hands them to the touch dispatcher.
  void handleTouches(shell::TouchPhase phase, const std::vector<shell::Touch>& touches);

  // --- The desktop shell ---
  // Makes the shell's display link call mainLoop and its touches reach handleTouches, and lets
  // start/stopAnimation and the animation interval drive the display link. Tests never call it.
  void attachToShell();

 private:
  friend os::Service<Director>;
  Director() = default;

  struct FrameLoopControl {
    std::function<void()> start, stop;
    std::function<void(double)> setInterval;
  };

  void setNextScene();
  void purge();

  Scheduler scheduler_;
  TouchDispatcher touchDispatcher_;
  std::shared_ptr<Scene> runningScene_;
  std::shared_ptr<Scene> nextScene_;
  std::shared_ptr<Node> notificationNode_;
  bool paused_ = false;
  bool animating_ = false;
  bool nextDeltaTimeZero_ = false;
  bool inFrame_ = false;
  bool purgeRequested_ = false;
  double animationInterval_ = 1.0 / 60;
  uint64_t totalFrames_ = 0;
  float deltaTime_ = 0;
  Renderer* renderer_ = nullptr;
  Color4F clearColor_{0, 0, 0, 1};
  std::optional<Size> winSize_;
  std::optional<float> contentScale_;
  std::unordered_map<int, Vec2> touchStarts_;
  FrameLoopControl frameLoop_;
};

}  // namespace engine
