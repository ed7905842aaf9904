/*
 * Drives the shared parts of a minigame screen. The constructor loads the instance's atlases, and
 * the destructor releases them along with the shared minigame assets that enableTimer took, after
 * stopping any introduction timer. showIntroText either calls beginMinigame at once or shows a
 * label; a per-frame timer removes the label when introTimer runs out and then calls
 * beginMinigame. updateTimer matches the rounded-up seconds left against the clock and digit
 * pictures of the shared assets, and finishMinigameVictory writes the outcome onto the instance.
 */
#include "framework/minigame/minigame_layer.h"

#include <cmath>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "nodes/stroked_label.h"
#include "os/localized_strings.h"
#include "os/log.h"

namespace framework::minigame {

// Keeping this instance in loadedInstance_ ties the unload in the destructor to it, so a later
// setMinigameInstance cannot make the layer unload atlases it never loaded.
MiniGameLayer::MiniGameLayer(std::shared_ptr<MiniGame> instance) : minigameInstance_(std::move(instance)) {
  if (minigameInstance_) {
    minigameInstance_->loadAssets();
    loadedInstance_ = minigameInstance_;
  }
}

MiniGameLayer::~MiniGameLayer() {
  // The timer's callback captures this, so the timer is invalidated before the layer's members go.
  if (introTimerCallback_) introTimerCallback_->invalidate();
  if (loadedInstance_) loadedInstance_->unloadAssets();
  if (loadedSharedAssets_) loadedSharedAssets_->unloadAssets();
}

void MiniGameLayer::showIntroText() {
  // runAmount only rises when the introduction is shown, so every run after the first skips it.
  if (minigameType && minigameType->runAmount >= 1) {
    beginMinigame();
    return;
  }
  std::string text = os::localizedString("intro_text");
  if (minigameType) {
    ++minigameType->runAmount;
    // Each matching asset overwrites text, so the last "intro" asset with a name wins.
    for (const auto& asset : minigameType->textAssets) {
      if (asset->type == "intro" && asset->name) text = *asset->name;
    }
  }
  showIntroTextWithString(text);
}

void MiniGameLayer::showIntroTextWithString(const std::string& text) {
  // A still-valid timer from an earlier showing is reused, so the countdown does not run twice as
  // fast.
  if (!introTimerCallback_ || !introTimerCallback_->isValid()) {
    introTimerCallback_ = schedule([this](engine::Timer&) { updateIntro(engine::Director::instance().deltaTime()); }, 0,
                                   engine::Timer::kForever, 0);
  }
  // Sizes follow _ipadRatio: at a ratio of 2 the font is 80 and the stroke 8.
  const float r = _ipadRatio;
  auto label = nodes::StrokedLabel::create(text, "Optima-ExtraBlack", 40 * r, engine::Size{250 * r, 500 * r},
                                           engine::TextAlignment::Center, engine::VerticalTextAlignment::Center);
  label->setString(text, static_cast<int>(4 * r), engine::Color3B{0, 0, 0});
  label->setPosition(_windowSize.width * 0.5f, _windowSize.height * 0.55f);
  addChild(label, kOverlayZOrder, kIntroTag);
}

void MiniGameLayer::beginMinigame() {}

void MiniGameLayer::enableTimer(bool) {
  const auto& shared = data::AssetManager::instance().sharedMinigameAssets();
  if (!shared) {
    os::log("Vrok Error: Cannot load shared minigame assets.");
    return;
  }
  if (!loadedSharedAssets_) {
    shared->loadAssets();
    loadedSharedAssets_ = shared;
  }
  // Every call makes a fresh clock and digit; those of an earlier call stay on the layer, hidden or as last shown.
  const float r = _ipadRatio;
  _timerSprite = engine::Sprite::create();
  _timerSprite->setVisible(false);
  _timerSprite->setAnchorPoint({1, 1});
  _timerSprite->setPosition(_windowSize.width - 20 * r, 92 * r);
  _timeNumberSprite = engine::Sprite::create();
  _timeNumberSprite->setPosition(_windowSize.width - 40 * r, 140 * r);
  _timeNumberSprite->setVisible(false);
  addChild(_timerSprite, kOverlayZOrder);
  addChild(_timeNumberSprite, kOverlayZOrder);
  // One second of introduction; without this call introTimer stays 0 and the first updateIntro
  // ends it.
  introTimer = 1.0f;
}

void MiniGameLayer::updateIntro(float dt) {
  introTimer -= dt;
  if (introTimer > 0) return;
  while (getChildByTag(kIntroTag)) removeChildByTag(kIntroTag);
  if (introTimerCallback_) introTimerCallback_->invalidate();
  introTimerCallback_.reset();
  beginMinigame();
}

void MiniGameLayer::updateTimer(float secondsLeft) {
  if (!_timerSprite) return;
  // Rounded up, so the second still running is shown: 2.3 s left gives 3. Later calls within the
  // same second return here.
  const int s = static_cast<int>(std::ceil(secondsLeft));
  if (s == _timerState) return;
  _timerState = s;
  // Once shown, the clock is never hidden here.
  if (s <= 4 && !_timerSprite->isVisible()) _timerSprite->setVisible(true);
  const bool showDigit = s >= 1 && s <= 3;
  if (_timeNumberSprite && _timeNumberSprite->isVisible() != showDigit) _timeNumberSprite->setVisible(showDigit);

  // The pictures are those of the shared assets the service holds now. A subclass may have set up its own clock
  // without enableTimer, and so without a digit: a picture for a sprite that is missing is skipped.
  const auto& shared = data::AssetManager::instance().sharedMinigameAssets();
  const auto type = shared ? shared->type() : nullptr;
  if (!type) return;
  for (const auto& asset : type->textureAssets) {
    engine::Sprite* sprite = asset->type == "mgclock"    ? _timerSprite.get()
                             : asset->type == "mgnumber" ? _timeNumberSprite.get()
                                                         : nullptr;
    if (!sprite) continue;
    auto time = asset->values.find("time");
    // Only a named asset whose "time" value, read as an int, equals the current second changes a
    // frame; for example a "mgnumber" asset with time 2 applies when s is 2.
    if (time == asset->values.end() || minigameValueIntValue(time->second) != s || !asset->name) continue;
    // A frame the cache does not hold leaves the sprite's previous one.
    if (auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(*asset->name)) {
      sprite->setDisplayFrame(std::move(frame));
    }
  }
}

void MiniGameLayer::finishMinigameVictory(bool won) {
  // Without an instance the outcome is dropped.
  if (minigameInstance_) minigameInstance_->victoryState = won ? MiniGameVictoryWon : MiniGameVictoryLost;
}

}  // namespace framework::minigame
