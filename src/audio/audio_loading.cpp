// Loading the bundle's sound files into OpenAL buffers.
#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>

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

enum class WhenHeld { Replace, Keep };

// Stores a decoded sound under its file's base name while the session is open. A name already held gets the new
// sound, except in the folder scan, where the first file of a name wins.
int storeDecoded(AudioManager::State& state, const std::filesystem::path& path, const audio::PcmSound& sound,
                 WhenHeld whenHeld) {
  std::lock_guard lock(state.mutex);
  if (!state.opened()) return -1;
  const std::string key = path.stem().string();
  if (whenHeld == WhenHeld::Keep && state.soundDictionary.count(key)) return 0;
  audio::ContextInScope context(state);
  state.storeBuffer(key, sound);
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
  // The sound files in the folder's order (sorted names), and for each base name the indices of its files in
  // that order, the names in the order they first appear; a name already held is not loaded again.
  std::vector<std::filesystem::path> listing;
  std::vector<std::vector<size_t>> filesByName;
  std::map<std::string, size_t> nameIndex;
  for (const std::string& name : os::Bundle::filesIn("Audio")) {
    const std::filesystem::path file(name);
    const std::string extension = lowercase(file.extension().string());
    if (extension != ".m4a" && extension != ".caf") continue;
    const std::string stem = file.stem().string();
    {
      std::lock_guard lock(state_->mutex);
      if (state_->soundDictionary.count(stem)) continue;
    }
    auto [index, added] = nameIndex.try_emplace(stem, filesByName.size());
    if (added) filesByName.emplace_back();
    filesByName[index->second].push_back(listing.size());
    listing.push_back(folder / file);
  }
  // Decoding is the slow part, so each round decodes on every core the next file of every name still without a
  // sound. The first file of a name that decodes wins; one that fails leaves the name to the next file of it.
  struct Attempt {
    std::vector<std::string> lines;
    std::optional<audio::PcmSound> sound;
  };
  std::vector<std::optional<Attempt>> attempts(listing.size());
  std::vector<size_t> unsettled(filesByName.size());
  std::iota(unsettled.begin(), unsettled.end(), size_t{0});
  for (size_t round = 0; !unsettled.empty(); ++round) {
    os::forEachInParallel(unsettled.size(), [&](size_t i) {
      const size_t file = filesByName[unsettled[i]][round];
      Attempt& attempt = attempts[file].emplace();
      attempt.lines = os::collectLogLines([&] {
        const std::filesystem::path& path = listing[file];
        attempt.sound = lowercase(path.extension().string()) == ".m4a" ? audio::decodeCompressedFile(path)
                                                                       : audio::readCafFile(path);
      });
    });
    std::erase_if(unsettled, [&](size_t name) {
      const std::vector<size_t>& files = filesByName[name];
      return attempts[files[round]]->sound || round + 1 == files.size();
    });
  }
  // The files tried come out in the folder's order, each with its lines then its sound, as a scan trying one file
  // after another would give them.
  for (size_t i = 0; i < listing.size(); ++i) {
    if (!attempts[i]) continue;
    for (const std::string& line : attempts[i]->lines) os::log(line);
    if (attempts[i]->sound) storeDecoded(*state_, listing[i], *attempts[i]->sound, WhenHeld::Keep);
  }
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
  return sound ? storeDecoded(state, path, *sound, WhenHeld::Replace) : -1;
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
