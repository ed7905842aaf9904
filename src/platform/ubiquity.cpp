/*
 * Backs the cloud container with a local folder named by the icloud_container setting. With no
 * setting, both calls return nothing, as if cloud storage were off.
 */
#include "platform/ubiquity.h"

#include "platform/settings.h"

namespace platform {

std::optional<std::string> ubiquityIdentityToken() {
  const std::string container = Settings::value("icloud_container");
  if (container.empty()) return std::nullopt;
  // The token depends only on the normalized absolute path, so two spellings of one folder give
  // the same token.
  return "container:" + std::filesystem::absolute(container).lexically_normal().string();
}

std::optional<std::filesystem::path> ubiquityContainerURL() {
  const std::string container = Settings::value("icloud_container");
  if (container.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(container, ec);
  // The folder is made on demand; if creating it fails, there is no container.
  if (ec) return std::nullopt;
  return std::filesystem::absolute(container);
}

}  // namespace platform
