/*
 * Tests the director's frame order through a renderer that records frames and a scene that logs
 * enter, exit, update with its dt, and draw. It covers when an asked-for scene replacement takes
 * effect, whether it was asked for in an update or between frames. It also checks that queued
 * main-queue work runs first in a frame and that a zero next delta lasts one frame. The remaining
 * checks are pausing, drawing with no renderer, ending, window size and scale, and touch
 * conversion into GL coordinates.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include "engine/actions_interval.h"
#include "engine/engine_fixture.h"
#include "engine/layer.h"
#include "os/device.h"
#include "os/main_queue.h"

namespace {

using namespace engine;
using engine_test::EngineTest;
using engine_test::RecordingRenderer;

// A scene that logs its life, its updates (with dt) and its draws.
class LoggingScene : public Scene {
 public:
  // The scene writes into the test's log vector, which it does not own and which must outlive it.
  LoggingScene(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(name_ + " enter");
    // Each scene asks for updates when it enters, so only a scene on stage logs updates.
    scheduleUpdate();
  }
  void onExit() override {
    Scene::onExit();
    log_->push_back(name_ + " exit");
  }
  void update(float dt) override {
    // dt is cut to four characters, so 0.1 logs as 0.10 and 0 as 0.00.
    log_->push_back(name_ + " update " + std::to_string(dt).substr(0, 4));
    if (onUpdate) onUpdate();
  }
  void draw(Renderer&) override { log_->push_back(name_ + " draw"); }
  std::function<void()> onUpdate;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class DirectorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Draws go to the recording renderer, which also counts frames.
    director().setRenderer(&renderer);
  }
  std::shared_ptr<LoggingScene> make(const std::string& name) { return std::make_shared<LoggingScene>(name, &log); }
  RecordingRenderer renderer;
  std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplacementAskedForInAnUpdateAppliesBeforeThatFramesDraw) {
  auto a = make("A");
  auto b = make("B");
  director().replaceScene(a);
  step(0.1f);
  log.clear();
  a->onUpdate = [&] { director().replaceScene(b); };
  step(0.1f);
  // The swap happens after A's update and before drawing, so B is entered and drawn in that frame
  // but first updated in the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"A update 0.10", "A exit", "B enter", "B draw"}));
  EXPECT_EQ(director().runningScene(), b);
  log.clear();
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"B update 0.10", "B draw"}));
}

TEST_F(DirectorTest, ReplacementAskedForBetweenFramesWaitsForTheNextFramesScheduler) {
  auto a = make("A");
  std::weak_ptr<Scene> watchA = a;
  director().replaceScene(a);
  step(0.1f);
  a->runAction(MoveBy::create(10, {1, 0}));
  a.reset();
  log.clear();
  director().replaceScene(make("B"));
  EXPECT_TRUE(director().hasPendingScene());
  step(0.1f);
  // Asked for between frames, the swap waits for the next frame's update of A. Then A exits and B
  // enters and is drawn.
  EXPECT_EQ(log, (std::vector<std::string>{"A update 0.10", "A exit", "B enter", "B draw"}));
  EXPECT_TRUE(watchA.expired());  // cleaned up and released
}

TEST_F(DirectorTest, FrameStartsWithTheMainQueueAndHonoursNextDeltaZero) {
  auto a = make("A");
  director().replaceScene(a);
  step(0.1f);
  log.clear();
  os::MainQueue::instance().post([&] { log.push_back("posted"); });
  director().setNextDeltaTimeZero(true);
  step(0.5f);
  step(0.5f);
  // The posted task runs before any update. The zero delta applies to one frame only, and the next
  // frame logs the real 0.50.
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "A update 0.00", "A draw", "A update 0.50", "A draw"}));
}

TEST_F(DirectorTest, PausedDirectorStillDraws) {
  director().replaceScene(make("A"));
  step(0.1f);
  log.clear();
  director().pause();
  step(0.1f);
  // While paused, the scene gets no update but is still drawn.
  EXPECT_EQ(log, (std::vector<std::string>{"A draw"}));
  director().resume();
}

TEST_F(DirectorTest, WithoutARendererNothingIsDrawn) {
  director().setRenderer(nullptr);
  director().replaceScene(make("A"));
  step(0.1f);
  // Without a renderer the scene still enters, but nothing is drawn and the renderer counts no
  // frames.
  EXPECT_EQ(log, (std::vector<std::string>{"A enter"}));
  EXPECT_EQ(renderer.frames, 0);
}

TEST_F(DirectorTest, EndReleasesTheSceneAndDropsEverything) {
  auto a = make("A");
  std::weak_ptr<Scene> watch = a;
  auto layer = Layer::create();
  a->addChild(layer);
  director().replaceScene(a);
  step(0.1f);
  layer->registerTargetedTouches(0, false);
  director().scheduler().scheduleTimer([](Timer&) {}, 1);
  a.reset();
  layer.reset();
  a = nullptr;
  // Asked for inside a frame, the end comes after that frame.
  watch.lock()->scheduleUpdate();
  std::static_pointer_cast<LoggingScene>(watch.lock())->onUpdate = [&] { director().end(); };
  step(0.1f);
  // An end() asked for inside the update lets that frame draw; the scene exits afterwards, is
  // released, and the timer and the scheduled update go with it.
  EXPECT_EQ(log.back(), "A exit");
  EXPECT_EQ(log[log.size() - 2], "A draw");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(director().runningScene(), nullptr);
  EXPECT_EQ(director().scheduler().timerCount(), 0u);
  EXPECT_EQ(director().scheduler().scheduledUpdateCount(), 0u);
  EXPECT_FALSE(director().isAnimating());
}

TEST_F(DirectorTest, WindowSizeAndScaleComeFromTheDeviceUnlessSet) {
  const os::DeviceProfile& device = os::currentDevice();
  // Unless set, the window size in points and the scale come from the current device profile.
  EXPECT_EQ(director().winSize(), (Size{device.widthPoints, device.heightPoints}));
  EXPECT_EQ(director().contentScaleFactor(), device.scale);
  director().setWinSize(Size{320, 480});
  director().setContentScaleFactor(2.0f);
  // Pixels are points times the scale: 320 × 2 = 640 and 480 × 2 = 960.
  EXPECT_EQ(director().winSizeInPixels(), (Size{640, 960}));
  // GL y counts up from the bottom: 480 − 30 = 450. convertToUI undoes the conversion.
  EXPECT_EQ(director().convertToGL({10, 30}), (Vec2{10, 450}));
  EXPECT_EQ(director().convertToUI({10, 450}), (Vec2{10, 30}));
  // nullopt returns both values to the device's, for later tests.
  director().setWinSize(std::nullopt);
  director().setContentScaleFactor(std::nullopt);
}

TEST_F(DirectorTest, TouchesArriveInGLCoordinatesWithTheirHistory) {
  struct Recorder : Layer {
    bool touchBegan(const Touch& t) override {
      seen.push_back(t);
      return true;
    }
    void touchMoved(const Touch& t) override { seen.push_back(t); }
    void touchEnded(const Touch& t) override { seen.push_back(t); }
    std::vector<Touch> seen;
  };
  director().setWinSize(Size{320, 480});
  auto recorder = std::make_shared<Recorder>();
  recorder->registerTargetedTouches(0, true);  // off stage: registration does not need the stage
  // View y 20 becomes GL y 460 on the 480-point window. On Began the previous location equals the
  // location, not the zeros passed in.
  director().handleTouches(shell::TouchPhase::Began, {shell::Touch{7, 10, 20, 0, 0}});
  director().handleTouches(shell::TouchPhase::Moved, {shell::Touch{7, 15, 30, 10, 20}});
  // The Ended touch keeps its Began point as startLocation and its raw view point as
  // locationInView.
  director().handleTouches(shell::TouchPhase::Ended, {shell::Touch{7, 16, 31, 15, 30}});
  ASSERT_EQ(recorder->seen.size(), 3u);
  EXPECT_EQ(recorder->seen[0].location, (Vec2{10, 460}));
  EXPECT_EQ(recorder->seen[0].previousLocation, (Vec2{10, 460}));
  EXPECT_EQ(recorder->seen[1].location, (Vec2{15, 450}));
  EXPECT_EQ(recorder->seen[1].previousLocation, (Vec2{10, 460}));
  EXPECT_EQ(recorder->seen[2].startLocation, (Vec2{10, 460}));
  EXPECT_EQ(recorder->seen[2].id, 7);
  EXPECT_EQ(recorder->seen[2].locationInView, (Vec2{16, 31}));
  EXPECT_EQ(director().convertToGL(recorder->seen[2].locationInView), recorder->seen[2].location);
  director().setWinSize(std::nullopt);
}

}  // namespace
