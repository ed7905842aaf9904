// The game's colour table and the choice of background music.
#include "audio/audio_manager.h"
#include "audio/background_music.h"
#include "game/presentation_fixture.h"
#include "os/paths.h"
#include "support/log_capture.h"

namespace {

using engine::Color3B;
using engine::Color4F;

using ColorsAndMusicTest = PresentationTest;

// Lifts a 0–255 byte triple to a float colour with full alpha through Color3B, so the table below
// can state each expected colour in bytes.
Color4F bytes(int r, int g, int b) { return Color4F(Color3B{uint8_t(r), uint8_t(g), uint8_t(b)}, 1); }

// Each row pairs a colour field with its expected value; fields held as Color3B are widened to
// Color4F with alpha 1, so every row compares the same type.
TEST_F(ColorsAndMusicTest, ColourFieldsHoldTheGameColours) {
  const struct {
    const char* name;
    Color4F actual, expected;
  } table[] = {
      {"bush1", Color4F(game->_bush1Color, 1), bytes(17, 22, 28)},
      {"bush2", Color4F(game->_bush2Color, 1), bytes(25, 44, 52)},
      {"bar fill", game->_superBarFillColor, bytes(245, 91, 77)},
      {"bar border", game->_superBarBorderColor, bytes(191, 17, 50)},
      {"blink border 1", game->_barBorderBlinkColor1, bytes(251, 255, 100)},
      {"blink fill 1", game->_barFillBlinkColor1, bytes(251, 255, 100)},
      {"blink border 2", game->_barBorderBlinkColor2, {1, 1, 1, 1}},
      {"blink fill 2", game->_barFillBlinkColor2, {1, 1, 1, 1}},
      {"bonus name", Color4F(game->_bonusNameColor, 1), bytes(30, 175, 236)},
      {"bonus score", Color4F(game->_bonusScoreColor, 1), bytes(246, 206, 69)},
      {"overdrive", game->_overdriveColor, bytes(245, 205, 82)},
  };
  // Streaming the row's name labels a failing entry, which the two colour values alone would not
  // identify.
  for (const auto& row : table) EXPECT_EQ(row.actual, row.expected) << row.name;
  // The colours reach what reads them.
  EXPECT_EQ(game->_bushes[1]->color(), game->_bush1Color);
  EXPECT_EQ(game->_overdriveBar->fillColor(), game->_superBarFillColor);
}

// musicFile returns an optional path: it is dereferenced for the existence checks and empty when
// no file can be chosen.
TEST_F(ColorsAndMusicTest, MenuAndRunMusicAreTheFirstVariationOfTheirEffects) {
  const auto audio = os::Paths::bundleDir() / "Audio";
  EXPECT_EQ(PresentedGame::musicFile(game::GameMusicMenu), audio / "menu_music.m4a");
  EXPECT_EQ(PresentedGame::musicFile(game::GameMusicRun), audio / "bg_music.m4a");
  // Checks that the files exist on disk, not just that the names match.
  EXPECT_TRUE(std::filesystem::exists(*PresentedGame::musicFile(game::GameMusicMenu)));
  EXPECT_TRUE(std::filesystem::exists(*PresentedGame::musicFile(game::GameMusicRun)));

  audio::AudioManager& sound = audio::AudioManager::instance();
  // The bundled table is copied so it can be restored at the end, since the audio manager is one
  // instance shared with later tests.
  const audio::SoundEffectTable bundled = sound.effectNames();
  auto twoTunes = std::make_shared<audio::SoundEffect>();
  twoTunes->setEffectNames({"tune_a", "tune_b"});
  // The whole table is replaced by a single two-tune effect under the run key. The run music then
  // resolves to the first variation, "tune_a". The menu key is now missing, so menu music resolves
  // to nothing and the missing key is logged.
  sound.setEffectNames({{"bg_musicnormal", twoTunes}});
  EXPECT_EQ(PresentedGame::musicFile(game::GameMusicRun), audio / "tune_a.m4a");
  {
    testing_support::LogCapture log;
    EXPECT_FALSE(PresentedGame::musicFile(game::GameMusicMenu));
    EXPECT_TRUE(log.contains("menu_musicnormal"));
    // Playing a track that resolves to nothing is still called, to show it does not fail.
    game->playMusic(game::GameMusicMenu);  // plays nothing, harmlessly
  }
  // Only non-fatal EXPECTs come before this line, so the bundled table is always reinstalled.
  sound.setEffectNames(bundled);
}

TEST_F(ColorsAndMusicTest, MusicPlaysAtHalfVolume) {
  game->playMusic(game::GameMusicMenu);
  audio::BackgroundMusic& music = audio::BackgroundMusic::instance();
  // The skip comes after playMusic, so the call is still exercised on a machine without audio.
  if (!audio::AudioManager::instance().active()) GTEST_SKIP() << "no audio device";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
}

TEST_F(ColorsAndMusicTest, TheFirstRunSwitchesToTheRunMusicWhichStaysFromThenOn) {
  audio::BackgroundMusic& music = audio::BackgroundMusic::instance();
  if (!audio::AudioManager::instance().active()) GTEST_SKIP() << "no audio device";
  const auto menuMusic = PresentedGame::musicFile(game::GameMusicMenu),
             runMusic = PresentedGame::musicFile(game::GameMusicRun);
  ASSERT_TRUE(menuMusic && runMusic);
  // The fixture's start-up has already put the menu track on by this point.
  EXPECT_EQ(music.track(), *menuMusic) << "the title screen";
  game->startNewGame();
  EXPECT_EQ(music.track(), *runMusic);
  // Back on the score screen and into the next run the run music goes on.
  game->enterMainMenu();
  EXPECT_EQ(music.track(), *runMusic);
  // Stopping clears the track, so an empty track after the next run shows that the second run did
  // not switch the music again.
  music.stop();
  game->startNewGame();
  EXPECT_TRUE(music.track().empty()) << "only the first run since start-up switches the music";
}

}  // namespace
