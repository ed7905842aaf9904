// The sound-effect record as the record loader fills it.
#include "audio/sound_effect.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

TEST(SoundEffect, StartsWithTheDefaultsOfAFreshRecord) {
  audio::SoundEffect effect;
  EXPECT_TRUE(effect.effectNames().empty());
  EXPECT_EQ(effect.key(), "");
  EXPECT_EQ(effect.gain(), 1.0f);
  EXPECT_EQ(effect.modulation(), 0.0f);
  EXPECT_EQ(effect.pitch(), 1.0f);
  EXPECT_EQ(effect.pitchMode(), audio::SoundPitchModeRandom);
  EXPECT_EQ(effect.variations(), 1);
  EXPECT_FALSE(effect.loops());
}

TEST(SoundEffect, FileNamesAppendVariationsWithoutTheirExtension) {
  audio::SoundEffect effect;
  // Only the text after the last dot is dropped, so "whoosh.long.m4a" keeps "whoosh.long", and a
  // name without a dot stays whole.
  effect.setFileName("whoosh1.caf");
  effect.setFileName("whoosh.long.m4a");
  effect.setFileName("plain");
  EXPECT_EQ(effect.effectNames(), (std::vector<std::string>{"whoosh1", "whoosh.long", "plain"}));
  // setEffectNames replaces the list built by setFileName and keeps each name exactly as given,
  // leading space included.
  effect.setEffectNames({"a", " b"});
  EXPECT_EQ(effect.effectNames(), (std::vector<std::string>{"a", " b"}));
}

TEST(SoundEffect, TypeJoinsTheEffectNameIntoTheKey) {
  audio::SoundEffect effect;
  effect.setEffect("deflect");
  effect.setType("arrow");
  // The key is the effect name followed directly by the type, with no separator.
  EXPECT_EQ(effect.key(), "deflectarrow");
  EXPECT_EQ(effect.type(), "arrow");
}

TEST(SoundEffect, TypeBeforeEffectNameIsLoggedAndLeavesNoKey) {
  testing_support::LogCapture log;
  audio::SoundEffect effect;
  // setType before setEffect logs an error and drops the type, and the later effect name alone
  // still leaves no key.
  effect.setType("normal");
  effect.setEffect("jump1");
  EXPECT_EQ(effect.key(), "");
  EXPECT_EQ(effect.type(), "");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"#Error: sound effect string must be set before type in audioeffects.xml"});
}

}  // namespace
