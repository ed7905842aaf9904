// Any bytes through the profile's decoder: never a crash, and whatever decodes is written back to the same form.
// The archive is read as a saved game is (a SaveObject under "data", its player, scores and achievements); the
// decoded save is encoded, decoded and encoded again, and both encodings must be equal byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/keyed_archive.h"
#include "data/asset_manager.h"
#include "fuzz_input.h"
#include "os/paths.h"
#include "profile/save_object.h"

namespace {

void setUp() {
  fuzz::silenceLog();
  profile::registerProfileArchiveClasses();
  os::Paths::setBundleDir(ZORPA_FUZZ_BUNDLE);
  data::AssetManager::instance().loadAchievements();
}

std::shared_ptr<profile::SaveObject> decode(std::string_view bytes) {
  auto unarchiver = archive::KeyedUnarchiver::forReadingWithData(bytes);
  return unarchiver ? unarchiver->decodeObject<profile::SaveObject>("data") : nullptr;
}

std::string encode(const profile::SaveObject& saved) {
  archive::KeyedArchiver archiver;
  archiver.encodeObject(&saved, "data");
  return archiver.finishEncoding();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  auto saved = decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!saved) return 0;
  const std::string once = encode(*saved);
  auto again = decode(once);
  if (!again || encode(*again) != once) std::abort();
  return 0;
}
