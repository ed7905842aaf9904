// The baked sounds against the effect table that names them: every variation the game can play must be a file the
// sound service loads (mono 16-bit CAF at 44100 Hz), audible and short; both music loops must decode and loop
// without a gap.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "os/bundle.h"
#include "os/files.h"
#include "tools/audio_probe.h"

namespace {

using tools_test::DecodedSound;

// Effect key (effect + type) to its variation file names, read from the shipped table. The table's record format
// puts effect first and type after it, and every variation in a <filename> child element.
std::map<std::string, std::vector<std::string>> readEffectTable() {
  std::map<std::string, std::vector<std::string>> table;
  auto path = os::Bundle::pathFor("XML/audioeffects.xml");
  auto text = path ? os::readFile(*path) : std::nullopt;
  if (!text) return table;
  const std::regex record(R"(<SoundEffect\b([^>]*)>([\s\S]*?)</SoundEffect>)");
  const std::regex effect(R"((?:effect="|<effect>)([^"<]*))");
  const std::regex type(R"((?:\btype="|<type>)([^"<]*))");
  const std::regex file(R"(<filename>([^<]*)</filename>)");
  for (std::sregex_iterator it(text->begin(), text->end(), record), end; it != end; ++it) {
    const std::string whole = (*it)[0];
    std::smatch effectMatch, typeMatch;
    if (!std::regex_search(whole, effectMatch, effect) || !std::regex_search(whole, typeMatch, type)) continue;
    auto& files = table[effectMatch[1].str() + typeMatch[1].str()];
    for (std::sregex_iterator f(whole.begin(), whole.end(), file); f != std::sregex_iterator(); ++f) {
      files.push_back((*f)[1]);
    }
  }
  return table;
}

bool isMusic(const std::string& file) { return file.ends_with(".m4a"); }

TEST(BundleSounds, EveryEffectVariationIsAnAudibleShortMonoCafInTheGameFormat) {
  const auto table = readEffectTable();
  ASSERT_FALSE(table.empty()) << "no effects read from XML/audioeffects.xml";
  for (const auto& [key, files] : table) {
    EXPECT_FALSE(files.empty()) << key << " has no variation";
    for (const std::string& file : files) {
      if (isMusic(file)) continue;
      SCOPED_TRACE(key + ": " + file);
      EXPECT_TRUE(file.ends_with(".caf"));
      auto path = os::Bundle::pathFor("Audio/" + file);
      ASSERT_TRUE(path.has_value()) << "not baked into the bundle";
      std::optional<DecodedSound> sound = tools_test::decodeWithSndfile(*path);
      ASSERT_TRUE(sound.has_value()) << "does not decode";
      EXPECT_EQ(sound->sndfileFormat & SF_FORMAT_TYPEMASK, SF_FORMAT_CAF);
      EXPECT_EQ(sound->sndfileFormat & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
      EXPECT_EQ(sound->channels, 1);
      EXPECT_EQ(sound->sampleRate, 44100);
      EXPECT_GT(sound->seconds(), 0.02);
      EXPECT_LE(sound->seconds(), 2.5) << "effects stay short";
      EXPECT_GE(sound->peak(), 0.25f) << "too quiet to hear in a game";
      EXPECT_LT(sound->peak(), 0.999f) << "clipped";
    }
  }
}

TEST(BundleSounds, MenuAndRunMusicAreStereoLoopsWithoutAGapAtTheSeam) {
  const auto table = readEffectTable();
  for (const char* key : {"menu_musicnormal", "bg_musicnormal"}) {
    SCOPED_TRACE(key);
    auto entry = table.find(key);
    ASSERT_NE(entry, table.end()) << "the game picks its music through this effect";
    ASSERT_FALSE(entry->second.empty());
    const std::string& file = entry->second.front();  // the game plays the first variation only
    ASSERT_TRUE(isMusic(file)) << file;
    auto path = os::Bundle::pathFor("Audio/" + file);
    ASSERT_TRUE(path.has_value()) << file << " not baked into the bundle";
    std::optional<DecodedSound> music = tools_test::decodeCompressed(*path);
    ASSERT_TRUE(music.has_value()) << file << " does not decode";
    EXPECT_EQ(music->channels, 2);
    EXPECT_EQ(music->sampleRate, 44100);
    EXPECT_GE(music->seconds(), 8.0);
    EXPECT_LE(music->seconds(), 40.0) << "loops are kept short";
    EXPECT_GT(music->rms(0, music->frames()), 0.05f);
    EXPECT_LT(music->peak(), 1.0f);
    // Encoder padding would leave a silent end (or start) that clicks each time the loop comes round.
    const size_t edge = 44100 / 20;
    EXPECT_GT(music->rms(0, edge), 0.005f) << "silent start";
    EXPECT_GT(music->rms(music->frames() - edge, edge), 0.005f) << "silent end";
    EXPECT_EQ(music->frames() % 1024, 0u) << "the loop is a whole number of AAC frames, so nothing is padded";
  }
}

}  // namespace
