#pragma once
// The cloud container stand-in: by default there is no cloud identity and no container, so the game keeps
// its saves locally. The setting "icloud_container" names a folder that then acts as the signed-in
// player's container (tests and players who sync a folder by other means).
#include <filesystem>
#include <optional>
#include <string>

namespace services {

// An opaque token naming the signed-in cloud identity, or nothing when signed out.
std::optional<std::string> ubiquityIdentityToken();
// The application's container folder, or nothing without a cloud identity or when the folder named does not exist
// (logged once); it is never created here.
std::optional<std::filesystem::path> ubiquityContainerURL();

}  // namespace services
