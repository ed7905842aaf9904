// Reading the two sound formats into PCM: real files written here, and damaged ones.
#include "audio/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "audio/sound_fixtures.h"
#include "os/log.h"
#include "support/log_capture.h"
#include "support/threads_at_once.h"

namespace {

using audio::PcmSound;
using namespace audio_fixtures;

struct FormatCase {
  const char* name;
  int channels;
  int sampleRate;
  int subtype = SF_FORMAT_PCM_16;
};

class CafReading : public testing::TestWithParam<FormatCase> {};

TEST_P(CafReading, KeepsTheSamplesRateAndChannelsOfTheFile) {
  const FormatCase& format = GetParam();
  const auto path = freshFolder("caf") / "tone.caf";
  const std::vector<int16_t> written = tone(format.channels, format.sampleRate, 0.25);
  writeCaf(path, written, format.channels, format.sampleRate, format.subtype);

  const std::optional<PcmSound> sound = audio::readCafFile(path);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, format.channels);
  EXPECT_EQ(sound->sampleRate, format.sampleRate);
  ASSERT_EQ(sound->samples.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) ASSERT_NEAR(sound->samples[i], written[i], 1) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, CafReading,
                         testing::Values(FormatCase{"mono44100", 1, 44100}, FormatCase{"stereo22050", 2, 22050},
                                         FormatCase{"float", 1, 44100, SF_FORMAT_FLOAT},
                                         FormatCase{"pcm24", 2, 48000, SF_FORMAT_PCM_24}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handle and size the caf loader reads through: the bytes the data takes as 16-bit samples.
TEST(AudioFile, OpensAndSizesTheDataAsSixteenBitSamples) {
  const auto folder = freshFolder("sized");
  const struct {
    const char* name;
    int channels;
    int sampleRate;
    int subtype;
    uint32_t bytes;
  } files[] = {
      {"mono.caf", 1, 44100, SF_FORMAT_PCM_16, 4410 * 2},
      {"stereo.caf", 2, 22050, SF_FORMAT_PCM_16, 2205 * 2 * 2},
      {"float.caf", 1, 48000, SF_FORMAT_FLOAT, 4800 * 2},  // stored in 4 bytes a sample, read as 2
  };
  testing_support::LogCapture log;
  for (const auto& file : files) {
    writeCaf(folder / file.name, tone(file.channels, file.sampleRate, 0.1), file.channels, file.sampleRate,
             file.subtype);
    const audio::AudioFileHandle handle = audio::openAudioFile(folder / file.name);
    ASSERT_TRUE(handle) << file.name;
    EXPECT_EQ(audio::audioFileSize(*handle), file.bytes) << file.name;
  }
  EXPECT_EQ(log.lines(), std::vector<std::string>{});

  EXPECT_FALSE(audio::openAudioFile(folder / "missing.caf"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"cannot open file: " + (folder / "missing.caf").string()});
}

TEST(AudioFile, AFileWithoutSoundHasNoSizeAndLoadsNothing) {
  const auto path = freshFolder("silent") / "silent.caf";
  writeCaf(path, {}, 1, 44100);
  testing_support::LogCapture log;
  const audio::AudioFileHandle handle = audio::openAudioFile(path);
  ASSERT_TRUE(handle);
  EXPECT_EQ(audio::audioFileSize(*handle), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"cannot find file size"});
  log.clear();
  EXPECT_FALSE(audio::readCafFile(path));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"cannot find file size", "cannot load effect: " + path.string()}));
}

class M4aDecoding : public testing::TestWithParam<FormatCase> {};

TEST_P(M4aDecoding, DecodesTheWholeToneAtTheFilesRateAndChannels) {
  const FormatCase& format = GetParam();
  const auto path = freshFolder("m4a") / "tone.m4a";
  const double seconds = 0.5;
  writeM4a(path, format.channels, format.sampleRate, seconds);

  const std::optional<PcmSound> sound = audio::decodeCompressedFile(path);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, format.channels);
  EXPECT_EQ(sound->sampleRate, format.sampleRate);
  const double frames = static_cast<double>(sound->samples.size()) / format.channels;
  // The encoder's priming and padding may move the length by up to one AAC frame of 1024 samples.
  EXPECT_NEAR(frames, seconds * format.sampleRate, 1024.0);
  // A sine of amplitude 0.4 has an RMS of 0.4 / sqrt(2) of full scale: the samples are the tone, not noise or zeros.
  EXPECT_NEAR(rms(sound->samples), 0.4 * 32767 / std::sqrt(2.0), 800.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, M4aDecoding,
                         testing::Values(FormatCase{"mono22050", 1, 22050}, FormatCase{"stereo44100", 2, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(M4aDecoding, MixesMoreThanTwoChannelsDownToStereo) {
  const auto path = freshFolder("m4a") / "surround.m4a";
  writeM4a(path, 6, 48000, 0.25);
  const std::optional<PcmSound> sound = audio::decodeCompressedFile(path);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->sampleRate, 48000);
  EXPECT_GT(rms(sound->samples), 1000.0);
}

// Each damaged file is refused with one line naming the failure; none yields a sound.
struct DamagedCase {
  const char* name;
  const char* extension;
  void (*make)(const std::filesystem::path&);
  const char* logged;
};

void makeNothing(const std::filesystem::path&) {}
void makeEmpty(const std::filesystem::path& path) { std::ofstream(path).flush(); }
void makeText(const std::filesystem::path& path) { std::ofstream(path) << "this is no sound at all, just words\n"; }
void makeCutCaf(const std::filesystem::path& path) {
  writeCaf(path, tone(1, 44100, 0.5), 1, 44100);
  truncateTo(path, 0.5);
}
void makeCafWithSixChannels(const std::filesystem::path& path) { writeCaf(path, tone(6, 44100, 0.1), 6, 44100); }
void makeCutM4a(const std::filesystem::path& path) {
  writeM4a(path, 1, 44100, 1.0, /*headerFirst=*/true);
  truncateTo(path, 0.5);
}
void makeM4aWithoutIndex(const std::filesystem::path& path) {
  writeM4a(path, 1, 44100, 1.0);  // the index is at the end, so cutting it off leaves no readable file
  truncateTo(path, 0.6);
}

// A FLAC stream whose header leaves its length out, as the format allows: nothing tells how long it is.
void makeFlacWithoutLength(const std::filesystem::path& path) {
  writeSoundFile(path, tone(1, 44100, 0.2), 1, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  // The 36-bit sample count starts half-way into byte 13 of the stream-info block, which follows "fLaC" and the
  // block's 4-byte header.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(8 + 13);
  const auto highBits = static_cast<char>(file.get() & 0xF0);
  file.seekp(8 + 13);
  file.put(highBits).write("\0\0\0\0", 4);
  ASSERT_TRUE(file.good());
}

// A music file cut short whose header claims hours of sound: the decoder must not reserve them (found by fuzzing).
void makeM4aClaimingHours(const std::filesystem::path& path) {
  std::filesystem::copy_file(ZORPA_FUZZ_REGRESSIONS "/m4a/duration_beyond_file.m4a", path);
}

// A compressed caf of ten kilobytes whose packet table claims twenty million frames: its buffer must not be sized
// by the claim.
void makeCafClaimingMillionsOfFrames(const std::filesystem::path& path) {
  std::filesystem::copy_file(ZORPA_FUZZ_REGRESSIONS "/caf/frames_beyond_file.caf", path);
}

const DamagedCase kDamagedFiles[] = {
    DamagedCase{"missingCaf", "caf", makeNothing, "cannot open file: "},
    DamagedCase{"emptyCaf", "caf", makeEmpty, "cannot open file: "},
    DamagedCase{"textCaf", "caf", makeText, "cannot open file: "},
    // libsndfile checks the data chunk against the file's length when it opens it.
    DamagedCase{"cutCaf", "caf", makeCutCaf, "cannot open file: "},
    DamagedCase{"sixChannelCaf", "caf", makeCafWithSixChannels, "cannot load effect: "},
    DamagedCase{"cafClaimingMillionsOfFrames", "caf", makeCafClaimingMillionsOfFrames, "cannot load effect: "},
    DamagedCase{"missingM4a", "m4a", makeNothing, "ExtAudioFileOpenURL FAILED"},
    DamagedCase{"emptyM4a", "m4a", makeEmpty, "ExtAudioFileOpenURL FAILED"},
    DamagedCase{"textM4a", "m4a", makeText, "ExtAudioFileOpenURL FAILED"},
    DamagedCase{"cutM4a", "m4a", makeCutM4a, "ExtAudioFileRead FAILED"},
    DamagedCase{"m4aWithoutIndex", "m4a", makeM4aWithoutIndex, "ExtAudioFileOpenURL FAILED"},
    DamagedCase{"m4aClaimingHours", "m4a", makeM4aClaimingHours, "ExtAudioFileRead FAILED"},
    DamagedCase{"flacWithoutLength", "flac", makeFlacWithoutLength,
                "ExtAudioFileGetProperty(kExtAudioFileProperty_FileLengthFrames) FAILED"},
};

class DamagedFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, IsRefusedWithALogLine) {
  const DamagedCase& damage = GetParam();
  const auto path = freshFolder("damaged") / (std::string("sound.") + damage.extension);
  damage.make(path);
  testing_support::LogCapture log;
  const bool isCaf = std::string(damage.extension) == "caf";
  const std::optional<PcmSound> sound = isCaf ? audio::readCafFile(path) : audio::decodeCompressedFile(path);
  EXPECT_FALSE(sound);
  // A CAF failure names its file in its own line; a compressed file's failure line is the sound service's fixed
  // text, so the line before it names the file.
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), isCaf ? 1u : 2u);
  EXPECT_NE(lines.back().find(damage.logged), std::string::npos) << lines.back();
  EXPECT_NE(lines.front().find(path.string()), std::string::npos) << "names the file: " << lines.front();
  if (!isCaf) {
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("loadCompressedAudioFilePath: [A-Za-z(_)]+ FAILED, "
                                                          "Error = -[0-9]+")))
        << lines.back();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Every damaged file and a good file of each format read on several threads at once: each thread gets the
// result and the lines a read alone gives. The libraries keep some state for the whole process (libsndfile the
// text of the last failed open); the race checker's build of this test sees any that is written unguarded.
TEST(SoundFilesOnSeveralThreads, EachReadGetsWhatItGetsAlone) {
  struct Read {
    std::optional<PcmSound> sound;
    std::vector<std::string> lines;
  };
  const auto readAll = [](const std::filesystem::path& folder) {
    std::vector<Read> reads;
    const auto read = [&](const std::filesystem::path& path, bool isCaf) {
      Read& r = reads.emplace_back();
      r.lines =
          os::collectLogLines([&] { r.sound = isCaf ? audio::readCafFile(path) : audio::decodeCompressedFile(path); });
      // The same file in another folder: the lines name it by its place in the folder.
      for (std::string& line : r.lines)
        if (const size_t at = line.find(folder.string()); at != std::string::npos)
          line.replace(at, folder.string().size(), "<folder>");
    };
    for (const DamagedCase& damage : kDamagedFiles)
      read(folder / (std::string(damage.name) + "." + damage.extension), std::string(damage.extension) == "caf");
    read(folder / "good.caf", true);
    read(folder / "good.m4a", false);
    return reads;
  };
  constexpr int kThreads = 4;
  std::vector<std::filesystem::path> folders;
  for (int t = 0; t <= kThreads; ++t) {
    const auto folder = folders.emplace_back(freshFolder("at-once-" + std::to_string(t)));
    for (const DamagedCase& damage : kDamagedFiles)
      damage.make(folder / (std::string(damage.name) + "." + damage.extension));
    writeCaf(folder / "good.caf", tone(2, 22050, 0.1), 2, 22050);
    writeM4a(folder / "good.m4a", 1, 44100, 0.2);
  }
  const std::vector<Read> alone = readAll(folders[kThreads]);

  const std::vector<std::vector<Read>> atOnce =
      testing_support::resultsOnThreadsAtOnce(kThreads, [&](int t) { return readAll(folders[t]); });

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(atOnce[t].size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE("thread " + std::to_string(t) + ", file " + std::to_string(i));
      EXPECT_EQ(atOnce[t][i].lines, alone[i].lines);
      ASSERT_EQ(atOnce[t][i].sound.has_value(), alone[i].sound.has_value());
      if (alone[i].sound) {
        EXPECT_EQ(atOnce[t][i].sound->samples, alone[i].sound->samples);
      }
    }
  }
  EXPECT_TRUE(alone[alone.size() - 2].sound && alone.back().sound) << "the good files decode";
}

}  // namespace
