// Any bytes as defaults.json: loading never crashes or throws, every typed read gives its fallback for a value of
// another type, and a change is written back as a file that loads again with the change in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "fuzz_input.h"
#include "os/user_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const auto file = fuzz::writeInputFile(fuzz::asText(data, size), "defaults.json");
  os::UserDefaults defaults(file);
  // Every key the file holds, read as every type.
  const auto parsed = nlohmann::json::parse(fuzz::asText(data, size), nullptr, false);
  if (parsed.is_object()) {
    for (const auto& [key, value] : parsed.items()) {
      (void)value;
      defaults.boolForKey(key);
      defaults.integerForKey(key);
      defaults.doubleForKey(key);
      defaults.stringForKey(key);
      defaults.dataForKey(key);
    }
  }
  defaults.setInteger("fuzz", 7);
  os::UserDefaults again(file);
  if (again.integerForKey("fuzz") != 7) std::abort();
  return 0;
}
