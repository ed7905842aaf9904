// The effect table and the playing of named effects.
#include <algorithm>

#include "audio/audio_manager.h"
#include "audio/audio_state.h"
#include "audio/effect_choice.h"
#include "os/log.h"

namespace audio {

namespace {
constexpr float kPitchFromEffect = -1.0f;
}

SoundEffectTable AudioManager::effectNames() const {
  std::lock_guard lock(state_->mutex);
  return state_->effectNames;
}

void AudioManager::setEffectNames(SoundEffectTable effectNames) {
  std::lock_guard lock(state_->mutex);
  state_->effectNames = std::move(effectNames);
}

namespace {

// The effect under the key, or null: a key the table lacks plays nothing, without a word (the data check covers
// every key the game asks for).
std::shared_ptr<const SoundEffect> findEffect(AudioManager::State& state, const std::string& key) {
  std::lock_guard lock(state.mutex);
  auto found = state.effectNames.find(key);
  return found != state.effectNames.end() ? found->second : nullptr;
}

}  // namespace

uint32_t AudioManager::playAudioEffect(const std::string& effect, const std::string& type) {
  return playAudioEffectPitch(effect, type, kPitchFromEffect);
}

uint32_t AudioManager::playAudioEffectPitch(const std::string& effect, const std::string& type, float pitch) {
  auto soundEffect = findEffect(*state_, effect + type);
  if (!soundEffect || soundEffect->effectNames().empty()) return 0;
  // Variation first, then pitch: the draw order is part of what a seeded run repeats.
  const std::string& variation = soundEffect->effectNames()[audio::chooseVariation(soundEffect->effectNames().size())];
  const float chosenPitch = audio::choosePitch(*soundEffect, pitch);
  return playSound(variation, soundEffect->gain(), chosenPitch, soundEffect->loops());
}

uint32_t AudioManager::playAudioEffect(const std::string& effect, const std::string& type, float gain) {
  auto soundEffect = findEffect(*state_, effect + type);
  if (!soundEffect || soundEffect->effectNames().empty()) return 0;
  const std::string& variation = soundEffect->effectNames()[audio::chooseVariation(soundEffect->effectNames().size())];
  return playSound(variation, gain, soundEffect->pitch(), soundEffect->loops());
}

namespace {

// Applies one source operation to a source of the pool; the id back, or 0 when OpenAL refuses or the id is not ours.
template <class Operation>
uint32_t onPoolSource(AudioManager::State& state, uint32_t source, Operation operation) {
  std::lock_guard lock(state.mutex);
  if (!state.opened() || std::find(state.sources.begin(), state.sources.end(), source) == state.sources.end()) return 0;
  audio::ContextInScope context(state);
  alGetError();
  operation(static_cast<ALuint>(source));
  return alGetError() == AL_NO_ERROR ? source : 0;
}

}  // namespace

uint32_t AudioManager::stopAudioEffect(uint32_t source) {
  return onPoolSource(*state_, source, [](ALuint id) { alSourceStop(id); });
}

uint32_t AudioManager::setEffectPitch(uint32_t source, float pitch) {
  return onPoolSource(*state_, source, [pitch](ALuint id) { alSourcef(id, AL_PITCH, pitch); });
}

uint32_t AudioManager::setEffectGain(uint32_t source, float gain) {
  return onPoolSource(*state_, source, [gain](ALuint id) { alSourcef(id, AL_GAIN, gain); });
}

namespace {

// Applies one source operation to every pool source holding the named sound, logging what OpenAL refuses.
template <class Operation>
void onSourcesOfSound(AudioManager::State& state, const std::string& name, const char* errorPrefix,
                      Operation operation) {
  std::lock_guard lock(state.mutex);
  if (!state.opened()) return;
  auto found = state.soundDictionary.find(name);
  if (found == state.soundDictionary.end()) return;
  audio::ContextInScope context(state);
  for (ALuint source : state.poolSourcesHolding(found->second)) {
    alGetError();
    operation(source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) os::logf("%s%d", errorPrefix, error);
  }
}

}  // namespace

void AudioManager::stopSound(const std::string& name) {
  onSourcesOfSound(*state_, name, "Error Calling alSourceStop: ", [](ALuint id) { alSourceStop(id); });
}

void AudioManager::setPitchForSound(const std::string& name, float value) {
  onSourcesOfSound(*state_, name,
                   "Error Calling alSourcef with AL_PITCH: ", [value](ALuint id) { alSourcef(id, AL_PITCH, value); });
}

}  // namespace audio
