// The game's recurring colours, set once so that the scenery, the HUD, the overdrive bar and the menus read the
// same values, and the choice of background music.
#include "audio/audio_manager.h"
#include "audio/background_music.h"
#include "game/ninja_game.h"
#include "os/log.h"
#include "os/paths.h"

namespace game {

namespace {

engine::Color4F opaque(engine::Color3B color) { return engine::Color4F(color, 1); }

}  // namespace

void NinjaGame::initGameColors() {
  _bush1Color = {17, 22, 28};
  _bush2Color = {25, 44, 52};
  _superBarFillColor = opaque({245, 91, 77});
  _superBarBorderColor = opaque({191, 17, 50});
  _barBorderBlinkColor1 = opaque({251, 255, 100});
  _barFillBlinkColor1 = opaque({251, 255, 100});
  _barBorderBlinkColor2 = {1, 1, 1, 1};
  _barFillBlinkColor2 = {1, 1, 1, 1};
  _bonusNameColor = {30, 175, 236};
  _bonusScoreColor = {246, 206, 69};
  _overdriveColor = opaque({245, 205, 82});
}

std::optional<std::filesystem::path> NinjaGame::musicFile(GameMusic music) {
  const std::string key = std::string(music == GameMusicMenu ? "menu_music" : "bg_music") + "normal";
  const audio::SoundEffectTable table = audio::AudioManager::instance().effectNames();
  const auto found = table.find(key);
  if (found == table.end() || !found->second || found->second->effectNames().empty()) {
    os::logf("#Error: no music effect %s", key.c_str());
    return std::nullopt;
  }
  // Only the first variation of a music effect is ever played.
  return os::Paths::bundleDir() / "Audio" / (found->second->effectNames().front() + ".m4a");
}

void NinjaGame::playMusic(GameMusic music) {
  const auto file = musicFile(music);
  if (!file) return;
  audio::BackgroundMusic::instance().play(*file);
  audio::BackgroundMusic::instance().setVolume(0.5f);
}

}  // namespace game
