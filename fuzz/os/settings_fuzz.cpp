// Any bytes as settings.json in the data folder: reading settings never crashes or throws, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "os/paths.h"
#include "os/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const auto file = fuzz::writeInputFile(fuzz::asText(data, size), "settings.json");
  os::Paths::setDataDir(file.parent_path());
  os::Settings::reload();
  // A string, a flag and a number, as the game reads them; unknown keys fall back.
  size_t seen = os::Settings::value("newsletter_url").size() + os::Settings::flag("share_opens_desktop");
  seen += os::Settings::value("game_center_player", "Local Player").size();
  seen += os::Settings::flag("game_center_available", true);
  return seen == static_cast<size_t>(-1);
}
