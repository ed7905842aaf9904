// The sound service on OpenAL Soft's null output: loading the folder, the pool of eight, halting and resuming.
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "audio/audio_session.h"
#include "audio/audio_test_support.h"
#include "audio/background_music.h"
#include "os/bundle.h"
#include "support/log_capture.h"

namespace {

using audio_fixtures::AudioBundleTest;

class AudioFolder : public AudioBundleTest {};

// The lines with FFmpeg's error number taken out of the compressed-file open failure.
std::vector<std::string> withoutErrorCodes(std::vector<std::string> lines) {
  for (std::string& line : lines)
    if (line.rfind("loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED, Error = -", 0) == 0)
      line = "loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED";
  return lines;
}

TEST_F(AudioFolder, LoadsEachCafAndM4aOnceWithItsRealFormat) {
  addCaf("a.caf", 0.1, 1, 44100);
  audio_fixtures::writeM4a(audioFolder() / "a.m4a", 2, 22050, 0.2);  // same base name: "a.caf" sorts first and wins
  addCaf("B.CAF", 0.1, 2, 22050);
  addCaf("x.y.caf", 0.1);
  audio_fixtures::writeM4a(audioFolder() / "d.M4A", 1, 22050, 0.2);
  addCaf("c.wav", 0.1);                                   // other extensions are not sounds of the game
  std::ofstream(audioFolder() / "e.caf").flush();         // empty
  std::ofstream(audioFolder() / "f.m4a") << "not audio";  // undecodable
  testing_support::LogCapture log;
  openAndLoad();
  EXPECT_TRUE(audio::AudioManager::instance().effectsLoaded());

  struct Expected {
    const char* name;
    ALint channels;
    ALint frequency;
    ALint size;  // bytes, 0 where the encoder decides the length
  };
  const Expected loaded[] = {
      {"a", 1, 44100, 4410 * 2}, {"B", 2, 22050, 2205 * 4}, {"x.y", 1, 44100, 4410 * 2}, {"d", 1, 22050, 0}};
  for (const Expected& e : loaded) {
    const ALuint buffer = bufferOf(e.name);
    ASSERT_NE(buffer, 0u) << e.name;
    EXPECT_EQ(bufferInt(buffer, AL_CHANNELS), e.channels) << e.name;
    EXPECT_EQ(bufferInt(buffer, AL_FREQUENCY), e.frequency) << e.name;
    EXPECT_EQ(bufferInt(buffer, AL_BITS), 16) << e.name;
    if (e.size) {
      EXPECT_EQ(bufferInt(buffer, AL_SIZE), e.size) << e.name;
    }
  }
  for (const char* missing : {"c", "e", "f", "a.caf", "b"})
    EXPECT_EQ(audio::AudioManager::instance().playSound(missing, 1, 1, false), 0u) << missing;

  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "cannot open file: " + (audioFolder() / "e.caf").string());
  EXPECT_EQ(lines[1], "Cannot decode the sound file " + (audioFolder() / "f.m4a").string());
  EXPECT_EQ(lines[2].rfind("loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED, Error = -", 0), 0u) << lines[2];
}

// Of the files of one base name, in the folder's sorted order, the first that loads keeps the name: a damaged file
// is logged and leaves the name to the next file of it, and a good file after the kept one is not loaded.
TEST_F(AudioFolder, FirstFileOfANameThatLoadsKeepsTheName) {
  const auto damagedCaf = [&](const std::string& fileName) {
    addCaf(fileName, 0.1);
    audio_fixtures::truncateTo(audioFolder() / fileName, 0.5);
  };
  const auto damagedM4a = [&](const std::string& fileName) { std::ofstream(audioFolder() / fileName) << "not audio"; };
  damagedCaf("a.caf");  // sorts before "a.m4a"
  audio_fixtures::writeM4a(audioFolder() / "a.m4a", 2, 22050, 0.2);
  damagedM4a("b.M4A");  // upper case sorts before "b.caf"
  addCaf("b.caf", 0.1, 1, 44100);
  addCaf("c.caf", 0.1, 1, 44100);
  audio_fixtures::writeM4a(audioFolder() / "c.m4a", 2, 22050, 0.2);
  damagedCaf("d.CAF");  // then "d.M4A", "d.caf": two good files after a damaged one
  audio_fixtures::writeM4a(audioFolder() / "d.M4A", 2, 22050, 0.2);
  addCaf("d.caf", 0.1, 1, 44100);
  damagedCaf("e.caf");
  damagedM4a("e.m4a");
  testing_support::LogCapture log;
  openAndLoad();

  struct Expected {
    const char* name;
    ALint channels;  // 0: no sound
    ALint frequency;
  };
  const Expected sounds[] = {{"a", 2, 22050}, {"b", 1, 44100}, {"c", 1, 44100}, {"d", 2, 22050}, {"e", 0, 0}};
  for (const Expected& e : sounds) {
    const ALuint buffer = bufferOf(e.name);
    if (e.channels == 0) {
      EXPECT_EQ(buffer, 0u) << e.name;
      continue;
    }
    ASSERT_NE(buffer, 0u) << e.name;
    EXPECT_EQ(bufferInt(buffer, AL_CHANNELS), e.channels) << e.name;
    EXPECT_EQ(bufferInt(buffer, AL_FREQUENCY), e.frequency) << e.name;
  }

  // Each damaged file is tried and logged once, in the folder's order; the good files after a kept one are never
  // read.
  EXPECT_EQ(withoutErrorCodes(log.lines()),
            (std::vector<std::string>{"cannot open file: " + (audioFolder() / "a.caf").string(),
                                      "Cannot decode the sound file " + (audioFolder() / "b.M4A").string(),
                                      "loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED",
                                      "cannot open file: " + (audioFolder() / "d.CAF").string(),
                                      "cannot open file: " + (audioFolder() / "e.caf").string(),
                                      "Cannot decode the sound file " + (audioFolder() / "e.m4a").string(),
                                      "loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED"}));
}

// The scan decodes a name's later files only in a later round, yet its lines come out as if it had tried one file
// after another in the folder's order.
TEST_F(AudioFolder, FailuresAreLoggedInTheFoldersOrder) {
  addCaf("a.caf", 0.1);
  audio_fixtures::truncateTo(audioFolder() / "a.caf", 0.5);
  std::ofstream(audioFolder() / "a.m4a") << "not audio";
  addCaf("b.caf", 0.1);
  audio_fixtures::truncateTo(audioFolder() / "b.caf", 0.5);
  testing_support::LogCapture log;
  openAndLoad();
  EXPECT_EQ(withoutErrorCodes(log.lines()),
            (std::vector<std::string>{"cannot open file: " + (audioFolder() / "a.caf").string(),
                                      "Cannot decode the sound file " + (audioFolder() / "a.m4a").string(),
                                      "loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED",
                                      "cannot open file: " + (audioFolder() / "b.caf").string()}));
}

// A name loaded before the scan keeps its sound: the scan does not replace it.
TEST_F(AudioFolder, ScanSkipsANameAlreadyLoaded) {
  const std::filesystem::path elsewhere = audio_fixtures::freshFolder("elsewhere") / "tone.caf";
  audio_fixtures::writeCaf(elsewhere, audio_fixtures::tone(2, 22050, 0.1), 2, 22050);
  addCaf("tone.caf", 0.1, 1, 44100);
  audio::AudioManager& audio = audio::AudioManager::instance();
  audio.initOpenAL();
  ASSERT_EQ(audio.loadAudioFilePath(elsewhere, true), 0);
  const ALuint before = bufferOf("tone");
  audio.loadAudioEffects();
  EXPECT_EQ(bufferOf("tone"), before);
  EXPECT_EQ(bufferInt(before, AL_CHANNELS), 2);
}

TEST_F(AudioFolder, MissingFolderIsLoggedAndLoadsNothing) {
  std::filesystem::remove_all(audioFolder());
  testing_support::LogCapture log;
  openAndLoad();
  EXPECT_TRUE(audio::AudioManager::instance().effectsLoaded());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("No files in Audio, error: ", 0), 0u);
}

TEST_F(AudioFolder, OneSoundLoadsByNameFromTheFolder) {
  addCaf("jump.caf", 0.1, 1, 22050);
  audio::AudioManager& audio = audio::AudioManager::instance();
  audio.initOpenAL();
  testing_support::LogCapture log;
  EXPECT_EQ(audio.loadAudioFileName("jump", true), 0);
  const ALuint buffer = bufferOf("jump");
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(bufferInt(buffer, AL_FREQUENCY), 22050);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Loaded audio file: jump bufferID: " + std::to_string(buffer)});

  log.clear();
  EXPECT_EQ(audio.loadAudioFileName("missing", true), -1);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"cannot open file: " + (audioFolder() / "missing.caf").string()});
  EXPECT_EQ(audio.playSound("missing", 1, 1, false), 0u);
}

// Loading a name again gives it the new sound. The old buffer is deleted at once when nothing plays it; a source
// still playing it keeps it (deleting it would cut that sound off) until it stops.
TEST_F(AudioFolder, LoadingANameAgainReplacesItsSoundWithoutCuttingOffAPlayingOne) {
  addCaf("a.caf", 0.1);
  addCaf("b.caf", 0.1);
  openAndLoad();
  audio::AudioManager& audio = audio::AudioManager::instance();
  const ALuint firstA = bufferOf("a");
  const ALuint firstB = bufferOf("b");
  const uint32_t playingB = audio.playSound("b", 1, 1, true);
  ASSERT_NE(playingB, 0u);

  addCaf("a.caf", 0.3, 2);
  addCaf("b.caf", 0.2);
  EXPECT_EQ(audio.loadAudioFilePath(audioFolder() / "a.caf", true), 0);
  EXPECT_FALSE(alIsBuffer(firstA)) << "nothing played the old sound";  // before a new buffer may take its id
  EXPECT_EQ(audio.loadAudioFilePath(audioFolder() / "b.caf", true), 0);
  EXPECT_EQ(bufferInt(bufferOf("a"), AL_SIZE), 13230 * 2 * 2);
  EXPECT_EQ(bufferInt(bufferOf("a"), AL_CHANNELS), 2) << "the file's channels, not the mono flag, decide";
  EXPECT_EQ(bufferInt(bufferOf("b"), AL_SIZE), 8820 * 2);
  EXPECT_TRUE(alIsBuffer(firstB));
  EXPECT_EQ(static_cast<ALuint>(sourceInt(playingB, AL_BUFFER)), firstB);
  EXPECT_EQ(sourceInt(playingB, AL_SOURCE_STATE), AL_PLAYING);

  audio.stopAudioEffect(playingB);
  EXPECT_EQ(audio.loadAudioFilePath(audioFolder() / "a.caf", true), 0);  // the next load clears up
  EXPECT_FALSE(alIsBuffer(firstB));
}

// The sounds the build bakes into the bundle all load, and the music files play.
TEST_F(AudioFolder, EveryShippedSoundLoads) {
  os::Paths::setBundleDir(ZORPA_BUNDLE_DIR);
  const std::vector<std::string> files = os::Bundle::filesIn("Audio");
  ASSERT_FALSE(files.empty()) << "the build bakes the sounds into " << ZORPA_BUNDLE_DIR;
  testing_support::LogCapture log;
  openAndLoad();
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  for (const std::string& file : files) {
    const std::filesystem::path path(file);
    const ALuint buffer = bufferOf(path.stem().string());
    ASSERT_NE(buffer, 0u) << file;
    EXPECT_GT(bufferInt(buffer, AL_SIZE), 0) << file;
    if (path.extension() == ".m4a") {
      EXPECT_TRUE(audio::BackgroundMusic::instance().play(os::Paths::bundleDir() / "Audio" / file)) << file;
    }
  }
}

// The pool of eight: which source a ninth sound takes.
class SourcePool : public AudioBundleTest {
 protected:
  void SetUp() override {
    AudioBundleTest::SetUp();
    addCaf("long.caf", 5.0);
    addCaf("short.caf", 0.2);
    openAndLoad();
    shortBuffer_ = bufferOf("short");
  }
  ALuint shortBuffer_ = 0;
};

enum class Occupant { Playing, Looping, Stopped, Paused };

struct StealCase {
  const char* name;
  std::vector<Occupant> pool;  // what each of the eight sources holds before the ninth play
  size_t taken;                // the source the ninth play gets
  size_t fullPoolLines;        // "Maximum number of OpenAL sources at use." lines
};

class SourceStealing : public SourcePool, public testing::WithParamInterface<StealCase> {};

TEST_P(SourceStealing, NinthSoundTakesTheRightSource) {
  const StealCase& c = GetParam();
  audio::AudioManager& audio = audio::AudioManager::instance();
  std::vector<uint32_t> sources;
  for (Occupant occupant : c.pool) sources.push_back(audio.playSound("long", 1, 1, occupant == Occupant::Looping));
  ASSERT_EQ(std::set<uint32_t>(sources.begin(), sources.end()).size(), 8u) << "the first eight plays use the pool";
  ASSERT_FALSE(std::count(sources.begin(), sources.end(), 0u));
  for (size_t i = 0; i < sources.size(); ++i) {
    if (c.pool[i] == Occupant::Stopped) audio.stopAudioEffect(sources[i]);
    if (c.pool[i] == Occupant::Paused) alSourcePause(sources[i]);
  }

  testing_support::LogCapture log;
  const uint32_t ninth = audio.playSound("short", 0.5f, 1.0f, false);
  EXPECT_EQ(ninth, sources[c.taken]);
  EXPECT_EQ(sourceInt(ninth, AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(static_cast<ALuint>(sourceInt(ninth, AL_BUFFER)), shortBuffer_);
  EXPECT_EQ(log.lines(), std::vector<std::string>(c.fullPoolLines, "Maximum number of OpenAL sources at use."));
}

using O = Occupant;
INSTANTIATE_TEST_SUITE_P(
    Pool, SourceStealing,
    testing::Values(
        StealCase{"stoppedSourceIsReused",
                  {O::Playing, O::Playing, O::Playing, O::Playing, O::Playing, O::Stopped, O::Playing, O::Playing},
                  5,
                  0},
        // A paused source is free too; it is stopped before it takes the new buffer, which it would refuse paused.
        StealCase{"pausedSourceIsReused",
                  {O::Looping, O::Playing, O::Paused, O::Playing, O::Playing, O::Playing, O::Playing, O::Playing},
                  2,
                  0},
        StealCase{"fullPoolStealsFirstNonLooping",
                  {O::Looping, O::Looping, O::Playing, O::Playing, O::Playing, O::Playing, O::Playing, O::Playing},
                  2,
                  1},
        StealCase{"allLoopingStealsTheFirst",
                  {O::Looping, O::Looping, O::Looping, O::Looping, O::Looping, O::Looping, O::Looping, O::Looping},
                  0,
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourcePool, PlaySetsGainPitchAndLoopOfTheSource) {
  const uint32_t source = audio::AudioManager::instance().playSound("long", 0.25f, 1.5f, true);
  ASSERT_NE(source, 0u);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.25f);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_PITCH), 1.5f);
  EXPECT_EQ(sourceInt(source, AL_LOOPING), AL_TRUE);
  EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SourcePool, RefusedPlayAndStaleErrorAreLogged) {
  testing_support::LogCapture log;
  EXPECT_EQ(audio::AudioManager::instance().playSound("short", 1.0f, -2.0f, false), 0u);  // a negative pitch is refused
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Error Playing Sound! " + std::to_string(AL_INVALID_VALUE)});

  log.clear();
  alSourcef(0, AL_GAIN, 1.0f);  // someone else's mistake left in OpenAL's error state
  EXPECT_NE(audio::AudioManager::instance().playSound("short", 1.0f, 1.0f, false), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Audio error log was not clean: " + std::to_string(AL_INVALID_NAME)});
}

TEST_F(SourcePool, SourceOperationsActOnPoolSourcesOnly) {
  audio::AudioManager& audio = audio::AudioManager::instance();
  const uint32_t source = audio.playSound("long", 1.0f, 1.0f, true);
  EXPECT_EQ(audio.setEffectPitch(source, 0.5f), source);
  EXPECT_EQ(audio.setEffectGain(source, 0.75f), source);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_PITCH), 0.5f);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.75f);
  EXPECT_EQ(audio.setEffectPitch(source, -1.0f), 0u);
  EXPECT_EQ(audio.stopAudioEffect(source), source);
  EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(audio.stopAudioEffect(source + 1000), 0u);
}

TEST_F(SourcePool, SoundOperationsReachEverySourcePlayingTheSound) {
  audio::AudioManager& audio = audio::AudioManager::instance();
  const uint32_t first = audio.playSound("long", 1.0f, 1.0f, true);
  const uint32_t second = audio.playSound("long", 1.0f, 1.25f, true);
  const uint32_t other = audio.playSound("short", 1.0f, 1.0f, true);
  ASSERT_EQ(std::set<uint32_t>({first, second, other}).size(), 3u);

  testing_support::LogCapture log;
  audio.setPitchForSound("long", 0.5f);
  EXPECT_FLOAT_EQ(sourceFloat(first, AL_PITCH), 0.5f);
  EXPECT_FLOAT_EQ(sourceFloat(second, AL_PITCH), 0.5f);
  EXPECT_FLOAT_EQ(sourceFloat(other, AL_PITCH), 1.0f);
  audio.setPitchForSound("long", -1.0f);
  const std::string refused = "Error Calling alSourcef with AL_PITCH: " + std::to_string(AL_INVALID_VALUE);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{refused, refused}));
  log.clear();

  audio.stopSound("long");
  EXPECT_EQ(sourceInt(first, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(sourceInt(second, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(sourceInt(other, AL_SOURCE_STATE), AL_PLAYING);
  audio.stopSound("unknown");
  audio.setPitchForSound("unknown", 2.0f);
  EXPECT_EQ(sourceInt(other, AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// Halting and resuming in every state of the session.
class Session : public AudioBundleTest {
 protected:
  void SetUp() override {
    AudioBundleTest::SetUp();
    addCaf("tone.caf", 2.0);
  }
};

TEST_F(Session, HaltingStopsEverySoundAndResumingLeavesThemStopped) {
  openAndLoad();
  audio::AudioManager& audio = audio::AudioManager::instance();
  const uint32_t looping = audio.playSound("tone", 1, 1, true);
  const uint32_t once = audio.playSound("tone", 1, 1, false);
  ASSERT_NE(looping, 0u);
  ASSERT_NE(once, 0u);

  audio.haltOpenALSession();
  EXPECT_FALSE(audio.active());
  EXPECT_FALSE(audio::AudioSession::instance().isActive());
  EXPECT_EQ(audio.playSound("tone", 1, 1, false), 0u);

  audio.resumeOpenALSession();
  EXPECT_TRUE(audio.active());
  EXPECT_TRUE(audio::AudioSession::instance().isActive());
  EXPECT_EQ(audio::AudioSession::instance().category(), audio::AudioSessionCategory::Ambient);
  EXPECT_EQ(sourceInt(looping, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(sourceInt(once, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_NE(audio.playSound("tone", 1, 1, false), 0u);
}

// Where the source is in its sound, in samples, once the mixer has moved it on from `after`.
ALint offsetPast(ALuint source, ALint after) {
  ALint offset = after;
  for (int i = 0; i < 2000 && offset == after; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  }
  return offset;
}

// Pausing suspends the context and resuming processes it: `active` follows, and neither stops a sound nor
// refuses a play.
TEST_F(Session, PausingAndResumingTheSoundsLeaveEverySoundAsItIs) {
  openAndLoad();
  audio::AudioManager& audio = audio::AudioManager::instance();
  const uint32_t source = audio.playSound("tone", 1, 1, true);
  ASSERT_NE(source, 0u);

  audio.pauseAllSounds();
  EXPECT_FALSE(audio.active());
  EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
  const uint32_t another = audio.playSound("tone", 1, 1, false);
  EXPECT_NE(another, 0u);

  audio.resumeAllSounds();
  EXPECT_TRUE(audio.active());
  EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(sourceInt(another, AL_SOURCE_STATE), AL_PLAYING);
  ALint offset = 0;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  EXPECT_NE(offsetPast(source, offset), offset) << "the looping sound goes on";
}

enum class Step { Init, Halt, Resume, Interrupt, InterruptEnds, OtherInterruption, CleanUp, Pause, ResumeSounds };

struct StepsCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<bool> activeAfter;      // active() after each step
  std::vector<bool> playsAfter = {};  // whether a sound plays after each step, where it differs from activeAfter
};

class SessionSteps : public Session, public testing::WithParamInterface<StepsCase> {};

TEST_P(SessionSteps, EndInTheStateOfTheLastHaltOrResume) {
  const StepsCase& c = GetParam();
  audio::AudioManager& audio = audio::AudioManager::instance();
  ASSERT_EQ(c.steps.size(), c.activeAfter.size());
  for (size_t i = 0; i < c.steps.size(); ++i) {
    switch (c.steps[i]) {
      case Step::Init:
        openAndLoad();
        break;
      case Step::Halt:
        audio.haltOpenALSession();
        break;
      case Step::Resume:
        audio.resumeOpenALSession();
        break;
      case Step::Interrupt:
        audio::AudioSession::instance().interrupt(audio::AudioInterruptionBegins);
        break;
      case Step::InterruptEnds:
        audio::AudioSession::instance().interrupt(audio::AudioInterruptionEnds);
        break;
      case Step::OtherInterruption:
        audio::AudioSession::instance().interrupt(2);
        break;
      case Step::CleanUp:
        audio.cleanUpOpenAL();
        break;
      case Step::Pause:
        audio.pauseAllSounds();
        break;
      case Step::ResumeSounds:
        audio.resumeAllSounds();
        break;
    }
    EXPECT_EQ(audio.active(), c.activeAfter[i]) << "after step " << i;
    // A sound plays exactly when the session is open and not halted: while active, or paused.
    const bool plays = c.playsAfter.empty() ? c.activeAfter[i] : c.playsAfter[i];
    EXPECT_EQ(audio.playSound("tone", 1, 1, false) != 0, plays) << "after step " << i;
  }
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    States, SessionSteps,
    testing::Values(
        StepsCase{"resumeBeforeOpen", {S::Resume, S::Init}, {false, true}},
        StepsCase{"haltBeforeOpen", {S::Halt, S::Init, S::Resume}, {false, false, true}},
        StepsCase{"haltThenResumeBeforeOpen", {S::Halt, S::Resume, S::Init}, {false, false, true}},
        StepsCase{"repeatedHaltsAndResumes",
                  {S::Init, S::Halt, S::Halt, S::Resume, S::Resume},
                  {true, false, false, true, true}},
        StepsCase{"interruptions",
                  {S::Init, S::Interrupt, S::OtherInterruption, S::InterruptEnds},
                  {true, false, false, true}},
        StepsCase{"interruptionBeforeOpen", {S::Interrupt, S::Init, S::InterruptEnds}, {false, false, true}},
        StepsCase{
            "afterCleanUp", {S::Init, S::CleanUp, S::Halt, S::Resume, S::Init}, {true, false, false, false, true}},
        StepsCase{"haltedCleanUpReopensActive", {S::Init, S::Halt, S::CleanUp, S::Init}, {true, false, false, true}},
        StepsCase{"pauseAndResumeSounds",
                  {S::Init, S::Pause, S::Pause, S::ResumeSounds, S::ResumeSounds},
                  {true, false, false, true, true},
                  {true, true, true, true, true}},
        // A halt or resume of the session ends a pause; resuming the sounds never overrides a halt.
        StepsCase{"haltWhilePaused",
                  {S::Init, S::Pause, S::Halt, S::ResumeSounds, S::Resume},
                  {true, false, false, false, true},
                  {true, true, false, false, true}},
        StepsCase{"sessionResumeEndsAPause", {S::Init, S::Pause, S::Resume}, {true, false, true}, {true, true, true}},
        StepsCase{"pauseWhileHalted", {S::Init, S::Halt, S::Pause, S::Resume}, {true, false, false, true}},
        StepsCase{"pauseBeforeOpen", {S::Pause, S::Init, S::ResumeSounds}, {false, true, true}},
        StepsCase{"pausedCleanUpReopensActive",
                  {S::Init, S::Pause, S::CleanUp, S::Init},
                  {true, false, false, true},
                  {true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The loading thread opens the device while the main thread resumes and halts, and interruptions arrive from a
// third thread; whatever the interleaving, the last resume wins and the pool is whole.
TEST_F(Session, StartUpRaceWithTheLoadingThread) {
  testing_support::LogCapture quiet;  // a full pool is reported on every steal
  audio::AudioManager& audio = audio::AudioManager::instance();
  for (int round = 0; round < 20; ++round) {
    std::atomic<bool> loaded = false;
    std::thread loader([&] {
      audio.initOpenAL();
      audio.loadAudioEffects();
      loaded = true;
    });
    std::thread interrupter([&] {
      while (!loaded) {
        audio::AudioSession::instance().interrupt(audio::AudioInterruptionBegins);
        audio::AudioSession::instance().interrupt(audio::AudioInterruptionEnds);
      }
    });
    while (!loaded) {
      audio.resumeOpenALSession();
      audio.playSound("tone", 1, 1, false);
      audio.haltOpenALSession();
    }
    loader.join();
    interrupter.join();
    audio.resumeOpenALSession();
    ASSERT_TRUE(audio.active()) << "round " << round;
    std::set<uint32_t> pool;
    for (int i = 0; i < 8; ++i) pool.insert(audio.playSound("tone", 1, 1, true));
    EXPECT_EQ(pool.size(), 8u) << "round " << round;
    EXPECT_FALSE(pool.count(0)) << "round " << round;
    audio.cleanUpOpenAL();
  }
}

TEST_F(Session, PlayingWhileAnotherThreadHaltsAndResumes) {
  testing_support::LogCapture quiet;  // a full pool is reported on every steal
  openAndLoad();
  audio::AudioManager& audio = audio::AudioManager::instance();
  std::atomic<bool> done = false;
  std::thread lifecycle([&] {
    while (!done) {
      audio.haltOpenALSession();
      audio.resumeOpenALSession();
    }
  });
  for (int i = 0; i < 2000; ++i) audio.playSound("tone", 1, 1, i % 3 == 0);
  done = true;
  lifecycle.join();
  EXPECT_TRUE(audio.active());
  EXPECT_NE(audio.playSound("tone", 1, 1, false), 0u);
}

// No context is current while the session is halted; sounds loaded then must still get their buffers.
TEST_F(Session, SoundsLoadedWhileHaltedKeepTheirSamples) {
  struct Case {
    const char* name;
    bool openFirst;
  } cases[] = {{"halted before the device opens", false}, {"halted after it opened", true}};
  audio::AudioManager& audio = audio::AudioManager::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.openFirst) audio.initOpenAL();
    audio.haltOpenALSession();
    openAndLoad();
    ASSERT_FALSE(audio.active());
    audio.resumeOpenALSession();
    EXPECT_EQ(audio.soundBytes(), size_t{2 * 44100 * 2}) << "two seconds of 16-bit mono";
    const ALuint buffer = bufferOf("tone");
    EXPECT_NE(buffer, 0u) << "a buffer of its own, not the empty one";
    EXPECT_EQ(bufferInt(buffer, AL_SIZE), 2 * 44100 * 2);
    audio.cleanUpOpenAL();
  }
}

}  // namespace
