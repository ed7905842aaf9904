// Any bytes as the Game Center store: the service starts without a crash or a throw, shows what it kept, and
// saves a store it loads again.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "services/game_center.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  services::GameCenterOptions options;
  options.store = fuzz::writeInputFile(fuzz::asText(data, size), "gamecenter.json");
  options.clock = [] { return 1.0e9; };
  size_t seen = 0;
  {
    services::GameCenter service(options);
    for (const auto& progress : service.achievements()) seen += progress.completed();
    seen += service.leaderboard("zorpa_global").size();
    service.waitUntilSaved();
  }
  services::GameCenter again(options);
  seen += again.achievements().size();
  return seen == static_cast<size_t>(-1);
}
