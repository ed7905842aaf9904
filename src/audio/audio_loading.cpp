// Loading the bundle's sound files into OpenAL buffers.
#include <algorithm>
#include <cctype>
#include <set>

#include "audio/audio_manager.h"
#include "audio/audio_state.h"
#include "os/bundle.h"
#include "os/log.h"
#include "os/parallel.h"
#include "os/paths.h"

namespace audio {

namespace {

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Stores a decoded sound under its file's base name while the session is open.
int storeDecoded(AudioManager::State& state, const std::filesystem::path& path, const audio::PcmSound& sound) {
  std::lock_guard lock(state.mutex);
  if (!state.opened()) return -1;
  audio::ContextInScope context(state);
  state.storeBuffer(path.stem().string(), sound);
  return 0;
}

}  // namespace

bool AudioManager::effectsLoaded() const { return state_->effectsLoaded; }

size_t AudioManager::soundBytes() const {
  std::lock_guard lock(state_->mutex);
  if (!state_->opened()) return 0;
  audio::ContextInScope context(*state_);
  size_t bytes = 0;
  for (const auto& [name, buffer] : state_->soundDictionary) {
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    bytes += static_cast<size_t>(size);
  }
  return bytes;
}

void AudioManager::loadAudioEffects() {
  const auto finished = [this] { state_->effectsLoaded = true; };
  {
    std::lock_guard lock(state_->mutex);
    // Without a device there is nothing to put the sounds into; decoding them would only cost time.
    if (!state_->opened()) return finished();
  }
  const std::filesystem::path folder = os::Paths::bundleDir() / "Audio";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    os::logf("No files in Audio, error: %s", error ? error.message().c_str() : "no such folder");
    return finished();
  }
  // The first file of a base name wins, in the folder's order; a name already held is not loaded again.
  std::vector<std::filesystem::path> files;
  std::set<std::string> names;
  for (const std::string& name : os::Bundle::filesIn("Audio")) {
    const std::filesystem::path file(name);
    const std::string extension = lowercase(file.extension().string());
    if (extension != ".m4a" && extension != ".caf") continue;
    std::lock_guard lock(state_->mutex);
    if (!state_->soundDictionary.count(file.stem().string()) && names.insert(file.stem().string()).second)
      files.push_back(folder / file);
  }
  // Decoding is the slow part: the files on every core, then stored in the folder's order.
  std::vector<std::optional<audio::PcmSound>> sounds(files.size());
  os::forEachInParallel(files.size(), [&](size_t i) {
    sounds[i] = lowercase(files[i].extension().string()) == ".m4a" ? audio::decodeCompressedFile(files[i])
                                                                   : audio::readCafFile(files[i]);
  });
  for (size_t i = 0; i < files.size(); ++i)
    if (sounds[i]) storeDecoded(*state_, files[i], *sounds[i]);
  finished();
}

namespace {

// Decodes outside the lock (it is the slow part), then stores the buffer.
template <class Reader>
int loadInto(AudioManager::State& state, const std::filesystem::path& path, Reader read) {
  {
    std::lock_guard lock(state.mutex);
    if (!state.opened()) return -1;
  }
  std::optional<audio::PcmSound> sound = read(path);
  return sound ? storeDecoded(state, path, *sound) : -1;
}

}  // namespace

int AudioManager::loadAudioFilePath(const std::filesystem::path& path, bool /*mono*/) {
  return loadInto(*state_, path, audio::readCafFile);
}

int AudioManager::loadCompressedAudioFilePath(const std::filesystem::path& path) {
  return loadInto(*state_, path, audio::decodeCompressedFile);
}

int AudioManager::loadAudioFileName(const std::string& name, bool mono) {
  if (loadAudioFilePath(os::Paths::bundleDir() / "Audio" / (name + ".caf"), mono) != 0) return -1;
  std::lock_guard lock(state_->mutex);
  auto stored = state_->soundDictionary.find(name);
  if (stored == state_->soundDictionary.end()) return -1;  // closed by another thread meanwhile
  os::logf("Loaded audio file: %s bufferID: %d", name.c_str(), static_cast<int>(stored->second));
  return 0;
}

void AudioManager::State::storeBuffer(const std::string& key, const audio::PcmSound& sound) {
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (ALenum error = alGetError(); error != AL_NO_ERROR) os::logf("Error Calling alGenBuffers: %d", error);
  alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
               static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
  if (ALenum error = alGetError(); error != AL_NO_ERROR) os::logf("Error Calling alBufferData: %d", error);
  auto [entry, added] = soundDictionary.try_emplace(key, buffer);
  if (!added) {
    replacedBuffers.push_back(entry->second);
    entry->second = buffer;
  }
  deleteReplacedBuffers();
}

std::vector<ALuint> AudioManager::State::poolSourcesHolding(ALuint buffer) const {
  std::vector<ALuint> holding;
  for (ALuint source : sources) {
    ALint held = 0;
    alGetSourcei(source, AL_BUFFER, &held);
    if (static_cast<ALuint>(held) == buffer) holding.push_back(source);
  }
  return holding;
}

void AudioManager::State::deleteReplacedBuffers() {
  std::erase_if(replacedBuffers, [this](ALuint buffer) {
    // A source that has finished still holds its last buffer, which OpenAL then refuses to delete.
    for (ALuint source : poolSourcesHolding(buffer)) {
      ALint sourceState = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
      if (sourceState != AL_PLAYING && sourceState != AL_PAUSED) alSourcei(source, AL_BUFFER, 0);
    }
    alGetError();
    alDeleteBuffers(1, &buffer);
    return alGetError() == AL_NO_ERROR;  // refused while a source (or the music) still plays it
  });
}

}  // namespace audio
