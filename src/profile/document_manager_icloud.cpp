// The store's iCloud choice. The container lookup answers none for now, so every refresh takes the local path:
// the choice is cleared and a player who used the cloud before is told once.
#include "platform/alert_center.h"
#include "platform/main_queue.h"
#include "platform/operation_queue.h"
#include "platform/user_defaults.h"
#include "profile/document_manager.h"

namespace {
constexpr const char* kiCloudOn = "iCloudOn";
constexpr const char* kiCloudWasOn = "iCloudWasOn";
constexpr const char* kiCloudPrompted = "iCloudPrompted";

constexpr const char* kiCloudUnavailableTitle = "You are not using iCloud";
constexpr const char* kiCloudUnavailableMessage =
    "Your documents were removed from this device but remain stored in iCloud.";
constexpr const char* kiCloudUnavailableButtonOK = "OK";
}  // namespace

bool DocumentManager::iCloudOn() const { return platform::UserDefaults::standard().boolForKey(kiCloudOn); }
void DocumentManager::setiCloudOn(bool on) { platform::UserDefaults::standard().setBool(kiCloudOn, on); }
bool DocumentManager::iCloudWasOn() const { return platform::UserDefaults::standard().boolForKey(kiCloudWasOn); }
void DocumentManager::setiCloudWasOn(bool wasOn) { platform::UserDefaults::standard().setBool(kiCloudWasOn, wasOn); }
bool DocumentManager::iCloudPrompted() const { return platform::UserDefaults::standard().boolForKey(kiCloudPrompted); }
void DocumentManager::setiCloudPrompted(bool prompted) {
  platform::UserDefaults::standard().setBool(kiCloudPrompted, prompted);
}

void DocumentManager::initializeiCloudAccessWithCompletion(std::function<void(bool available)> completion) {
  platform::OperationQueue::global().addOperation([this, completion = std::move(completion)] {
    // The folder-backed container (platform::ubiquityContainerURL) comes with the choices it needs; until then the
    // lookup finds none and the game keeps its documents locally.
    std::optional<std::filesystem::path> container;
    platform::MainQueue::instance().post([this, container, completion] {
      iCloudRoot_ = container;
      completion(container.has_value());
    });
  });
}

void DocumentManager::applyiCloudChoice(bool available) {
  if (available) return;  // the choices offered with a reachable container come with the cloud container
  // Each flag write syncs the defaults file to disk; flags already clear are left alone.
  if (iCloudPrompted()) setiCloudPrompted(false);
  if (iCloudWasOn()) {
    platform::Alert unavailable;
    unavailable.title = kiCloudUnavailableTitle;
    unavailable.message = kiCloudUnavailableMessage;
    unavailable.buttons = {kiCloudUnavailableButtonOK};
    platform::AlertCenter::instance().show(std::move(unavailable));
  }
  if (iCloudOn()) setiCloudOn(false);
  if (iCloudWasOn()) setiCloudWasOn(false);
}
