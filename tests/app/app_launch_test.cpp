// The launch sequence on the headless shell: every service it configures, in the order the log shows, and the
// loading scene it runs last, which then hands over to the game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/alert_layer.h"
#include "app/app_controller.h"
#include "app/local_share_configurator.h"
#include "app/startup_loading_layer.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "os/device.h"
#include "os/files.h"
#include "os/user_defaults.h"
#include "services/analytics.h"
#include "services/mail_draft.h"
#include "services/rating_prompt.h"
#include "services/sharing.h"
#include "shell/shell.h"
#include "support/log_capture.h"

namespace {

size_t lineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  return lines.size();
}

TEST(AppLaunch, ConfiguresTheServicesInOrderAndRunsTheLoadingSceneLast) {
  const os::DeviceProfile phone = *os::deviceProfileNamed("phone-tall");
  os::setCurrentDevice(phone);
  ASSERT_TRUE(shell::Shell::instance().openHeadless(phone));
  // A token of an earlier session: with no identity now, the launch removes it.
  os::UserDefaults::instance().setData(app::AppController::kUbiquityIdentityTokenKey, {1, 2, 3});
  // What a crash left of a share and of a mail draft half written, beside a finished draft.
  const std::filesystem::path halfShare = services::Sharing::sharesFolder() / ".share-4.png.Ab12Cd";
  const std::filesystem::path halfDraft = services::draftsFolder() / ".feedback-2.eml.zZ09aA";
  const std::filesystem::path draft = services::draftsFolder() / "feedback-1.eml";
  for (const auto& file : {halfShare, halfDraft, draft}) ASSERT_TRUE(os::writeFileAtomically(file, "bytes"));

  auto gameScene = engine::Scene::create();
  testing_support::LogCapture log;
  engine::Director& director = engine::Director::instance();
  {
    app::AppController controller([&] { return gameScene; });
    ASSERT_TRUE(controller.didFinishLaunching());

    // 1. The rating prompt: 1 day, 10 uses, no significant events, reminded after 2 days, no debug; the launch
    // counts as a use.
    const auto& rating = services::RatingPrompt::instance().configuration();
    EXPECT_DOUBLE_EQ(rating.daysUntilPrompt, 1.0);
    EXPECT_EQ(rating.usesUntilPrompt, 10);
    EXPECT_EQ(rating.significantEventsUntilPrompt, -1);
    EXPECT_DOUBLE_EQ(rating.timeBeforeReminding, 2.0);
    EXPECT_FALSE(rating.debug);
    EXPECT_EQ(os::UserDefaults::instance().integerForKey("ratingUses"), 1);
    // 2. The install report comes before the banner the root view requests (14).
    const auto lines = log.lines();
    const size_t conversion = lineStarting(lines, "Ad conversion: application open reported");
    const size_t banner = lineStarting(lines, "Ad banner:");
    ASSERT_LT(conversion, lines.size());
    ASSERT_LT(banner, lines.size());
    EXPECT_LT(conversion, banner);
    // 3. The sharing configuration.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<const app::LocalShareConfigurator>(services::Sharing::instance().configuration()));
    // ... and the leftovers of interrupted writes are gone, the player's own files kept.
    EXPECT_FALSE(std::filesystem::exists(halfShare));
    EXPECT_FALSE(std::filesystem::exists(halfDraft));
    EXPECT_EQ(os::readFile(draft), "bytes");
    // 4. No identity token is kept.
    EXPECT_FALSE(os::UserDefaults::instance().dataForKey(app::AppController::kUbiquityIdentityTokenKey));
    // 5. The analytics session.
    const std::string analytics = os::readFile(services::Analytics::instance().logFile()).value_or("");
    EXPECT_NE(analytics.find("session"), std::string::npos);
    // 9. The director: 60 frames a second, the retina value recorded by the device service.
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(device::GuiManager::instance().retinaRatio(), phone.retina() ? 2.0f : 1.0f);
    // 14. The root view draws the game; alerts and banners are drawn over every scene.
    EXPECT_NE(director.renderer(), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<app::AlertLayer>(director.notificationNode()));

    // 18. The loading scene runs first and hands over to the game scene once the data is loaded.
    director.mainLoop(0);
    ASSERT_TRUE(director.runningScene());
    ASSERT_FALSE(director.runningScene()->children().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<app::StartupLoadingLayer>(director.runningScene()->children().front()));
    for (int frame = 0; frame < 3000 && director.runningScene() != gameScene; ++frame) {
      director.mainLoop(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(director.runningScene(), gameScene);
  }
  // The root view went with the controller.
  director.setRenderer(nullptr);
  if (auto alerts = std::dynamic_pointer_cast<app::AlertLayer>(director.notificationNode())) alerts->uninstall();
  director.end();
  director.mainLoop(0);
}

}  // namespace
