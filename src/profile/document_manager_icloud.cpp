// The store's iCloud choice. No cloud container exists on this platform yet, so the container lookup answers
// none and every refresh takes the local path; the folder-backed container plugs in at the lookup.
#include "platform/main_queue.h"
#include "platform/operation_queue.h"
#include "platform/user_defaults.h"
#include "profile/document_manager.h"

namespace {
constexpr const char* kiCloudOn = "iCloudOn";
constexpr const char* kiCloudWasOn = "iCloudWasOn";
constexpr const char* kiCloudPrompted = "iCloudPrompted";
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
    std::optional<std::filesystem::path> container;  // no cloud container on this platform yet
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
  if (iCloudOn()) setiCloudOn(false);
  if (iCloudWasOn()) setiCloudWasOn(false);
}
