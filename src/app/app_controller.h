#pragma once
// The application delegate: the launch sequence that configures the platform services, the director and the
// background queue and starts the loading scene, and the lifecycle handlers.
#include <functional>
#include <memory>

#include "app/alert_layer.h"
#include "app/banner_view_controller.h"
#include "engine/scene.h"
#include "os/operation_queue.h"
#include "shell/application.h"

namespace app {

class AppController : public shell::ApplicationDelegate {
 public:
  using SceneFactory = std::function<std::shared_ptr<engine::Scene>()>;

  // The user default that keeps the archived cloud identity token.
  static constexpr const char* kUbiquityIdentityTokenKey = "com.quillfen.zorpa.UbiquityIdentityToken";

  // The game scene is built by the factory once loading is done.
  explicit AppController(SceneFactory gameScene);
  ~AppController() override;

  bool didFinishLaunching() override;
  void willResignActive() override;
  void didBecomeActive() override;
  void didEnterBackground() override;
  void willEnterForeground() override;
  void willTerminate() override;
  void didReceiveMemoryWarning() override {}
  void significantTimeChange() override;

  // Runs the operation on the application's background queue (the loading scene's work).
  static void threadOperation(std::function<void()> operation);

  // Writes one "#Device Type: ..." line per device class the device belongs to (a diagnostic).
  static void deviceTypeTest();

  // The director's rotation answers; nothing asks them, as the window never turns.
  const MyNavigationController& navController() const { return _navController; }

 private:
  void recordUbiquityIdentity();

  SceneFactory gameScene_;
  std::unique_ptr<os::OperationQueue> opQueue_;
  // The window's root view: the game's view with the banner over it; its renderer draws every frame.
  std::unique_ptr<BannerViewController> _bannerViewController;
  // Draws the modal alerts over whatever scene runs.
  std::shared_ptr<AlertLayer> alertLayer_;
  MyNavigationController _navController;
};

}  // namespace app
