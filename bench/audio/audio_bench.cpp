// Costs of the sound service on the baked bundle: decoding at start-up (loading thread), decoding a music track
// (main thread, when the game layer starts it), and the per-play cost the game pays in its frame step.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "audio/audio_manager.h"
#include "audio/background_music.h"
#include "audio/sound_file.h"
#include "os/log.h"
#include "os/paths.h"

namespace {

std::filesystem::path audioFile(const std::string& name) {
  os::Paths::setBundleDir(ZORPA_BUNDLE_DIR);
  return os::Paths::bundleDir() / "Audio" / name;
}

void openNullDevice() {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  os::Paths::setBundleDir(ZORPA_BUNDLE_DIR);
  audio::AudioManager::instance().initOpenAL();
}

void BM_ReadEffectCaf(benchmark::State& state) {
  const auto path = audioFile("achievement.caf");
  for (auto _ : state) benchmark::DoNotOptimize(audio::readCafFile(path));
}
BENCHMARK(BM_ReadEffectCaf)->Unit(benchmark::kMillisecond);

void BM_DecodeMusicM4a(benchmark::State& state) {
  const auto path = audioFile("menu_music.m4a");
  for (auto _ : state) benchmark::DoNotOptimize(audio::decodeCompressedFile(path));
}
BENCHMARK(BM_DecodeMusicM4a)->Unit(benchmark::kMillisecond);

// The whole folder scan of the loading thread.
void BM_LoadAudioFolder(benchmark::State& state) {
  for (auto _ : state) {
    openNullDevice();
    audio::AudioManager::instance().loadAudioEffects();
    state.PauseTiming();
    audio::AudioManager::instance().cleanUpOpenAL();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAudioFolder)->Unit(benchmark::kMillisecond);

// Starting a music track, decode included, as the game layer does on the main thread.
void BM_StartMusic(benchmark::State& state) {
  openNullDevice();
  const auto path = audioFile("bg_music.m4a");
  for (auto _ : state) benchmark::DoNotOptimize(audio::BackgroundMusic::instance().play(path));
  audio::AudioManager::instance().cleanUpOpenAL();
}
BENCHMARK(BM_StartMusic)->Unit(benchmark::kMillisecond);

// One effect play with a full pool, so every play also steals a source.
void BM_PlaySoundFullPool(benchmark::State& state) {
  openNullDevice();
  audio::AudioManager& audio = audio::AudioManager::instance();
  audio.loadAudioFilePath(audioFile("jump1.caf"), true);
  const os::LogSink previous = os::setLogSink([](std::string_view) {});  // a steal logs every time
  for (auto _ : state) benchmark::DoNotOptimize(audio.playSound("jump1", 0.5f, 1.0f, false));
  os::setLogSink(previous);
  audio.cleanUpOpenAL();
}
BENCHMARK(BM_PlaySoundFullPool);

}  // namespace
