#include "app/app_controller.h"

#include <mutex>

#include "app/local_share_configurator.h"
#include "app/startup_loading_layer.h"
#include "archive/keyed_archive.h"
#include "audio/audio_manager.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "os/device.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "profile/tracking_manager.h"
#include "services/ad_client.h"
#include "services/analytics.h"
#include "services/game_center.h"
#include "services/mail_draft.h"
#include "services/rating_prompt.h"
#include "services/sharing.h"
#include "services/ubiquity.h"

namespace app {

namespace {

// The launched application's background queue, reached by the loading scene.
os::OperationQueue* sharedQueue = nullptr;
std::mutex sharedQueueMutex;

}  // namespace

AppController::AppController(SceneFactory gameScene) : gameScene_(std::move(gameScene)) {}

AppController::~AppController() {
  {
    std::lock_guard lock(sharedQueueMutex);
    sharedQueue = nullptr;
  }
  // A loading operation still running may be waiting for the main thread (perform-and-wait); keep serving
  // the main queue until it has finished, or joining its thread would wait forever.
  if (opQueue_) {
    while (!opQueue_->waitUntilAllOperationsAreFinished(std::chrono::milliseconds(5)))
      os::MainQueue::instance().drain();
  }
  opQueue_.reset();
  // The shared queue's file work (the document store opening or saving the profile) must not outlive the
  // application either: once main returns, the statics it reads are being destroyed.
  while (!os::OperationQueue::instance().waitUntilAllOperationsAreFinished(std::chrono::milliseconds(5)))
    os::MainQueue::instance().drain();
}

bool AppController::didFinishLaunching() {
  // The product's store identifier and analytics key are deployment settings, never built in.
  const std::string storeId = os::Settings::value("store_id");

  services::RatingPromptConfiguration rating;
  rating.appId = storeId;
  rating.daysUntilPrompt = 1.0;
  rating.usesUntilPrompt = 10;
  rating.significantEventsUntilPrompt = -1;
  rating.timeBeforeReminding = 2.0;
  rating.debug = false;
  services::RatingPrompt::instance().configure(rating);

  services::reportAppOpenConversion(storeId);

  // Shares are saved on this machine at once, so there is no offline queue to flush after installing this.
  services::Sharing::instance().setSharedConfiguration(std::make_shared<LocalShareConfigurator>());
  // What a crash left of a share or a mail draft half written is of no use to anyone (analytics and the stores
  // tidy their own files when they first open them).
  services::Sharing::removeInterruptedShares();
  services::removeInterruptedDrafts();

  recordUbiquityIdentity();

  services::Analytics::instance().enableCrashReporting();
  services::Analytics::instance().startSession(os::Settings::value("analytics_api_key"));

  // The shell has made the window and the GL context; the director draws into it at 60 frames a second.
  engine::Director& director = engine::Director::instance();
  director.attachToShell();
  director.setAnimationInterval(1.0 / 60);
  device::GuiManager::instance().setRetinaValue(os::currentDevice().retina());

  opQueue_ = std::make_unique<os::OperationQueue>();
  {
    std::lock_guard lock(sharedQueueMutex);
    sharedQueue = opQueue_.get();
  }

  // The root view hosts the game's view with the banner over its top edge and draws both; the window stays
  // upright, as the navigation controller's answers say.
  _bannerViewController = std::make_unique<BannerViewController>(director.winSize().width);
  _bannerViewController->viewDidLoad();
  director.setRenderer(&_bannerViewController->renderer());
  // Alerts shown so far waited for a presenter; from here on they are drawn over every scene.
  alertLayer_ = AlertLayer::install();
  alertLayer_->completionBanner()->showBannersOf(services::GameCenter::instance());

  services::RatingPrompt::instance().appLaunched(true);
  director.runWithScene(StartupLoadingLayer::scene(gameScene_));
  return true;
}

void AppController::recordUbiquityIdentity() {
  os::UserDefaults& defaults = os::UserDefaults::instance();
  if (auto token = services::ubiquityIdentityToken()) {
    archive::KeyedArchiver archiver;
    archiver.encodeString(*token, "root");
    const std::string archive = archiver.finishEncoding();
    defaults.setData(kUbiquityIdentityTokenKey, std::vector<uint8_t>(archive.begin(), archive.end()));
  } else {
    defaults.removeObjectForKey(kUbiquityIdentityTokenKey);
  }
  // The folder-backed container is always fully present on this machine, so nothing needs downloading.
}

void AppController::willResignActive() {
  engine::Director::instance().pause();
  audio::AudioManager::instance().haltOpenALSession();
  profile::TrackingManager::instance().playingEnded();
}

void AppController::didBecomeActive() {
  engine::Director& director = engine::Director::instance();
  director.setNextDeltaTimeZero(true);
  director.resume();
  device::GuiManager::instance().setTouchesReset(true);
  audio::AudioManager::instance().resumeOpenALSession();
  profile::TrackingManager::instance().playingStarted();
}

void AppController::didEnterBackground() { engine::Director::instance().stopAnimation(); }

void AppController::willEnterForeground() {
  services::RatingPrompt::instance().appEnteredForeground(true);
  engine::Director::instance().startAnimation();
}

void AppController::willTerminate() {
  engine::Director::instance().end();
  // A save already under way finishes before the process ends, so the newest profile is not lost.
  os::OperationQueue::instance().waitUntilAllOperationsAreFinished();
}

void AppController::significantTimeChange() { engine::Director::instance().setNextDeltaTimeZero(true); }

void AppController::threadOperation(std::function<void()> operation) {
  std::lock_guard lock(sharedQueueMutex);
  if (sharedQueue) {
    sharedQueue->addOperation(std::move(operation));
    return;
  }
  // Without a launched application (tools, tests) the work still runs in the background.
  static os::OperationQueue* fallback = new os::OperationQueue();
  fallback->addOperation(std::move(operation));
}

void AppController::deviceTypeTest() {
  static const std::pair<device::DeviceType, const char*> kClasses[] = {
      {device::DeviceTypeAnyDevice, "#Device Type: Any Device"},
      {device::DeviceTypeTablet, "#Device Type: iPad"},
      {device::DeviceTypePhone, "#Device Type: iPhone"},
      {device::DeviceTypeShortPhone, "#Device Type: short iPhone"},
      {device::DeviceTypeTallPhone, "#Device Type: tall iPhone"},
      {device::DeviceTypeNotShortPhone, "#Device Type: not short iPhone"},
      {device::DeviceTypeNotTallPhone, "#Device Type: not tall iPhone"},
      {device::DeviceTypeNone, "#Device Type: none"},
  };
  for (const auto& [type, line] : kClasses)
    if (device::GuiManager::instance().deviceType(type)) os::log(line);
}

}  // namespace app
