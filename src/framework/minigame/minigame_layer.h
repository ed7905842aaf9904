#pragma once
// The base layer of a minigame screen: shows the kind's introduction text the first time the kind is played,
// counts down the last seconds with a clock picture and large digits from the shared minigame assets, and
// records the outcome on its minigame instance. The play itself is a subclass's: beginMinigame starts it.
//
// A subclass sets minigameType and the instance, calls enableTimer when it shows a countdown, then
// showIntroText; during the play it calls updateTimer with the seconds left, and at the end
// finishMinigameVictory. The introduction stays for introTimer seconds: 1 s after enableTimer, else it goes at
// the first frame.
#include <memory>
#include <string>

#include "engine/sprite.h"
#include "engine/timer.h"
#include "framework/minigame/minigame.h"
#include "nodes/basic_layer.h"

namespace framework::minigame {

class MiniGameLayer : public nodes::BasicLayer {
 public:
  static constexpr int kIntroTag = 778342;
  static constexpr int kOverlayZOrder = 200;

  // The atlases of an instance given here are loaded now and unloaded when the layer goes; an instance set
  // later through setMinigameInstance loads nothing and so is not unloaded either.
  explicit MiniGameLayer(std::shared_ptr<MiniGame> instance = nullptr);
  ~MiniGameLayer() override;

  const std::shared_ptr<MiniGame>& minigameInstance() const { return minigameInstance_; }
  void setMinigameInstance(std::shared_ptr<MiniGame> instance) { minigameInstance_ = std::move(instance); }

  // The introduction of minigameType the first time the type runs (its runAmount counts the showings); from
  // the second time on, beginMinigame at once. The text is the name of the type's last "intro" text asset that
  // has one, even an empty one, else the localized "intro_text". Without a type the introduction shows every time.
  void showIntroText();
  // Shows the text as the introduction, whatever the type's runAmount.
  void showIntroTextWithString(const std::string& text);
  // Starts the play; nothing here.
  virtual void beginMinigame();

  // Prepares the countdown with the shared minigame assets (loaded once per layer) and a new clock and digit,
  // which the countdown then drives. Without the assets it logs "Vrok Error: Cannot load shared minigame
  // assets." and the countdown stays off.
  void enableTimer(bool enabled = true);
  // The seconds the introduction still stays; runs every frame while it shows.
  void updateIntro(float dt);
  // The countdown at this many seconds left: the clock from 4 s on, the digits 3, 2, 1.
  void updateTimer(float secondsLeft);
  // The instance's victoryState becomes won or lost.
  void finishMinigameVictory(bool won);

  std::shared_ptr<MiniGameType> minigameType;
  float introTimer = 0;

 protected:
  bool sharedAssetsLoaded() const { return loadedSharedAssets_ != nullptr; }
  std::shared_ptr<engine::Sprite> _timerSprite;
  std::shared_ptr<engine::Sprite> _timeNumberSprite;
  int _timerState = 5;

 private:
  std::shared_ptr<MiniGame> minigameInstance_;
  // The instance whose atlases this layer loaded.
  std::shared_ptr<MiniGame> loadedInstance_;
  // The shared assets this layer loaded (kept, so they are unloaded even when the service changed them since).
  std::shared_ptr<MiniGame> loadedSharedAssets_;
  std::shared_ptr<engine::Timer> introTimerCallback_;
};

}  // namespace framework::minigame
