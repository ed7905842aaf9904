// The application's lifecycle handlers, on the real director and sound service.
#include "app/app_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "audio/audio_manager.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "support/log_capture.h"

TEST(AppController, LifecycleHandlersDriveTheDirectorAndTheDeviceService) {
  app::AppController controller([] { return nullptr; });
  engine::Director& director = engine::Director::instance();
  device::GuiManager& gui = device::GuiManager::instance();

  controller.willResignActive();
  EXPECT_TRUE(director.isPaused());
  EXPECT_FALSE(audio::AudioManager::instance().active());

  gui.setTouchesReset(false);
  director.setNextDeltaTimeZero(false);
  controller.didBecomeActive();
  EXPECT_FALSE(director.isPaused());
  EXPECT_TRUE(director.nextDeltaTimeZero()) << "time away must not reach the game";
  EXPECT_TRUE(gui.touchesReset());

  director.setNextDeltaTimeZero(false);
  controller.significantTimeChange();
  EXPECT_TRUE(director.nextDeltaTimeZero());

  controller.willEnterForeground();
  EXPECT_TRUE(director.isAnimating());
  controller.didEnterBackground();
  EXPECT_FALSE(director.isAnimating());
}

// Work queued before the end, such as a save being written, finishes before termination returns.
TEST(AppController, TerminatingWaitsForTheQueuedWork) {
  app::AppController controller([] { return nullptr; });
  std::atomic<bool> written = false;
  os::OperationQueue::instance().addOperation([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    written = true;
  });
  controller.willTerminate();
  EXPECT_TRUE(written);
}

// The process ends once the application is gone: file work still running then read statics being destroyed (a
// profile opened by a one-frame run aborted with bad_alloc). Work that waits on the main thread still finishes.
TEST(AppController, EndingTheApplicationWaitsForTheSharedQueuesWork) {
  std::atomic<bool> finished = false;
  {
    app::AppController controller([] { return nullptr; });
    os::OperationQueue::instance().addOperation([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      os::MainQueue::instance().performAndWait([] {});
      finished = true;
    });
  }
  EXPECT_TRUE(finished);
}

TEST(AppController, ThreadOperationRunsOffTheMainThread) {
  std::promise<std::thread::id> ran;
  app::AppController::threadOperation([&] { ran.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}

TEST(AppController, DeviceTypeDiagnosticNamesTheClassesOfTheDevice) {
  testing_support::LogCapture log;
  app::AppController::deviceTypeTest();
  // The test device is the default retina tall phone.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Device Type: Any Device", "#Device Type: iPhone",
                                                   "#Device Type: tall iPhone", "#Device Type: not short iPhone"}));
}
