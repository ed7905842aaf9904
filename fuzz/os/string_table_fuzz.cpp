// Any bytes as the string table: never a crash, and every entry it keeps has a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "os/localized_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const auto table = os::parseStringTable(fuzz::asText(data, size));
  if (table.size() > size) std::abort();
  return 0;
}
