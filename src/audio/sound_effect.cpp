/*
 * Setters that derive a sound effect's variation names and key.
 */
#include "audio/sound_effect.h"

#include <filesystem>

#include "os/log.h"

namespace audio {

void SoundEffect::setFileName(const std::string& fileName) {
  // Only the extension goes: "sfx/hit.caf" becomes "sfx/hit", with the directory kept.
  effectNames_.push_back(std::filesystem::path(fileName).replace_extension().string());
}

void SoundEffect::setType(const std::string& type) {
  if (_effect.empty()) {
    os::log("#Error: sound effect string must be set before type in audioeffects.xml");
    return;
  }
  _type = type;
  key_ = _effect + type;
}

}  // namespace audio
