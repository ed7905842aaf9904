#include "services/ubiquity.h"

#include "os/log.h"
#include "os/settings.h"

namespace services {

std::optional<std::string> ubiquityIdentityToken() {
  const std::string container = os::Settings::value("icloud_container");
  if (container.empty()) return std::nullopt;
  return "container:" + std::filesystem::absolute(container).lexically_normal().string();
}

std::optional<std::filesystem::path> ubiquityContainerURL() {
  const std::string container = os::Settings::value("icloud_container");
  if (container.empty()) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::absolute(container);
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  // An unmounted drive or a typo: making the folder would put the player's saves into an empty container that no
  // sync tool watches. Said once per folder, since every refresh asks.
  os::logfOnce(
      "#Error: the cloud container %s (setting icloud_container) is not a folder that exists; the cloud is "
      "unavailable",
      folder.c_str());
  return std::nullopt;
}

}  // namespace services
