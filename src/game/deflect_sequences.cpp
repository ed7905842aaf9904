// Deflect sequences: the traps deflected between two landings. The sequence shows a rising hit counter while it
// grows; a landing closes it with a meter gain, a cheer by tier, an aura and a tint flash, and reports. Long
// sequences in a row form a combo streak with a bonus banner. The cheer text and the bonus banner are the HUD's
// two transient messages, also used for pick-ups and the high-air bonus.
#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/render_texture.h"
#include "engine/sprite_frame.h"
#include "game/deflect_sequence_tier.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"

namespace game {

namespace {

constexpr DeflectSequenceTier kTiers[] = {
    {1, "cheer_01", 25, {0, 173, 238}, "powerup1", "GoodSwipe", 0.07f, 1.5f},
    {2, "cheer_02", 26, {137, 193, 53}, "powerup2", "GreatSwipe", 0.10f, 2.0f},
    {3, "cheer_03", 27, {244, 184, 59}, "powerup3", "AwesomeSwipe", 0.13f, 2.5f},
    {4, "cheer_04", 28, {250, 255, 99}, "powerup4", "AwesomeSwipe", 0.18f, 3.0f},
};

constexpr int kPoleTag = 103;

// The HUD's outlined text style: "Gomo" with a thin white and a thick black outline.
std::shared_ptr<nodes::DoubleStrokedLabel> outlinedLabel(const std::string& text, float fontSize, float outline1,
                                                         engine::Color3B textColor, float r) {
  // Made with other outline sizes than the final ones, so that setting the text redraws it in its colour.
  auto label = nodes::DoubleStrokedLabel::labelWithString(text, "Gomo", fontSize, outline1, engine::Color3B::white(),
                                                          3 * r, engine::Color3B::black());
  label->setTextColor(textColor);
  return label;
}

std::shared_ptr<engine::FiniteTimeAction> fadeOut(float duration) {
  return engine::EaseOut::create(engine::FadeTo::create(duration, 0), 2);
}

}  // namespace

const DeflectSequenceTier* deflectSequenceTier(int n) {
  if (n < 3) return nullptr;
  if (n <= 5) return &kTiers[0];
  if (n <= 10) return &kTiers[1];
  if (n <= 19) return &kTiers[2];
  return &kTiers[3];
}

int deflectSequenceMeterGain(int n) { return 3 * (n - 2) + (n >= 20 ? 6 * (n - 20) : 0); }

std::string hitCounterSound(int n) { return "combo" + std::to_string(std::min(n - 2, 13)); }

engine::Color3B hitCounterColor(int n) {
  if (n <= 9) return {242, 92, 82};
  if (n <= 15) return {238, 138, 52};
  return {251, 253, 112};
}

void NinjaGame::addToDeflectSequence(const std::shared_ptr<data::TrapSprite>& trap) {
  _deflectSequence.push_back(trap);
  const int n = static_cast<int>(_deflectSequence.size());
  if (n >= 3) showHitCounter(n);

  // Combo trackers count their kind's deflections within one sequence.
  if (auto kind = trap->type.lock())
    for (const auto& tracker : kind->achievementTrackers)
      if (tracker->oneRun && tracker->combo()) tracker->count += tracker->amount;
}

void NinjaGame::showHitCounter(int n) {
  const float r = _ipadRatio;
  audio::AudioManager::instance().playAudioEffect(hitCounterSound(n), "normal", 0.3f);

  auto hits = engine::Sprite::createWithSpriteFrameName("hits");
  if (!hits || !_ninjaNode->parent()) return;
  // The counter grows with the sequence up to 20 deflections.
  const float m = std::min(n / 20.0f, 1.0f);
  hits->setScale(0.75f + 0.25f * m);
  hits->setAnchorPoint({0.5f, 0});
  hits->setPosition(_ninjaNode->position().x, _ninjaNode->position().y + _hitBoxDeflect.size.height / 2);
  _ninjaNode->parent()->addChild(hits, 2);
  hits->runAction(
      engine::Sequence::create({engine::DelayTime::create(0.2f), fadeOut(0.3f), callRemoveNodeFromParent()}));

  const std::string count = std::to_string(n);
  auto label = outlinedLabel(count, r * (30 + 60 * m), r, hitCounterColor(n), r);
  const engine::Size spriteSize = hits->contentSize();
  const float k = n < 10 ? 22 : 30;
  label->setPosition(spriteSize.width / 2 - k * r - label->contentSize().width,
                     0.44f * spriteSize.height + label->contentSize().height / 2);
  label->setString(count, 0.5f * r, engine::Color3B::white(), 3 * r, engine::Color3B::black());
  label->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, (25 + 20 * m) / (30 + 60 * m)), fadeOut(0.3f)}));
  hits->addChild(label);
}

void NinjaGame::deflectSequenceFinished() {
  const int n = static_cast<int>(_deflectSequence.size());
  if (const DeflectSequenceTier* tier = deflectSequenceTier(n)) {
    _flashNinjaAfterCombo = true;
    // In overdrive mode the bar shows the mode's time, so the gain is stored without redrawing it.
    const float gain = static_cast<float>(deflectSequenceMeterGain(n));
    if (_overdriveModeOn) _overdriveCounter += gain;
    else setOverdriveBarValue(_overdriveCounter + gain);
    celebrateSequence(*tier);
  }

  tracking_->reportAchievementType(data::AchievementTypeComboLength, n);
  queueUnlockedAchievements({"zorpa_10_hit_combo", "zorpa_20_hit_combo", "zorpa_30_hit_combo", "zorpa_40_hit_combo"});

  if (n < 3) {
    _comboCounter = 0;
  } else {
    _comboCounter += 1;
    _blinkBarAfterComboTimer = 1.5f;
    if (_comboCounter >= 2) {
      getBonus(std::to_string(_comboCounter) + os::localizedString("combo_streak"), _comboCounter);
      tracking_->reportAchievementType(data::AchievementTypeComboStreak, _comboCounter);
      queueUnlockedAchievements({"zorpa_10_combo_streak", "zorpa_50_combo_streak"});
    }
  }

  _longestCombo = std::max(_longestCombo, n);

  if (_comboDirection == data::DirectionLeft && n >= 3) {
    tracking_->reportAchievementType(data::AchievementTypeLefty, n);
    queueUnlockedAchievements({"zorpa_lefty"});
  }

  _comboDirection = data::DirectionNone;
  _comboStartTimer = -101;
  _deflectSequence.clear();
}

void NinjaGame::celebrateSequence(const DeflectSequenceTier& tier) {
  showCheer(os::localizedString(tier.cheerKey), tier.fontSize, tier.cheerColor, false);
  audio::AudioManager::instance().playAudioEffect(tier.sound, "normal");

  // The aura rises from the pole top; it has no delegate, so it keeps its last pose until the next one.
  if (_aura) _gameParallax->removeChild(_aura.get());
  _aura = nodes::SkeletonAnimationNode::skeletonWithFile("Animations/Aura.json", tier.auraScale);
  if (_aura) {
    _aura->setAnimation(0, tier.auraAnimation, false);
    _aura->setScaleY(0.4f);
    _aura->setAnchorPoint({0.5f, 0.5f});
    const auto pole = _gameParallax->getChildByTag(kPoleTag);
    const float poleTop = pole ? pole->position().y + pole->contentSize().height : _ninjaBasePosition;
    _aura->setPosition(_windowSize.width / 2, poleTop);
    _gameParallax->addChild(_aura, 0);
  }
  setNinjaTint(tier.tint);
}

void NinjaGame::addToCombo(const std::shared_ptr<data::TrapSprite>& trap) {
  _combo.push_back(trap);
  _comboTimer = _comboDeflectionTime;
}

void NinjaGame::comboFinished() { _combo.clear(); }

void NinjaGame::getBonus(const std::string& text, int score) {
  const float r = _ipadRatio;
  addScore(score);
  if (!_bonusLabel) return;
  _bonusLabel->stopAllActions();
  _bonusLabel->setOpacity(255);

  // An empty text leaves the name out: the plus sign and the points are centred alone.
  std::shared_ptr<nodes::DoubleStrokedLabel> name;
  if (!text.empty()) {
    name = outlinedLabel(text, 18 * r, 0.5f * r, _bonusNameColor, r);
    name->setString(text, r, engine::Color3B::white(), 3 * r, engine::Color3B::black());
  }
  auto plus = engine::Sprite::createWithSpriteFrameName("plus");
  if (!plus) plus = engine::Sprite::create();
  const std::string pointsText = std::to_string(score) + "PTS";
  auto points = outlinedLabel(pointsText, 18 * r, 0.5f * r, _bonusScoreColor, r);
  points->setString(pointsText, r, engine::Color3B::white(), 3 * r, engine::Color3B::black());

  // Name, plus and points side by side, centred in a strip 400 by 44.
  const float nameWidth = name ? name->contentSize().width + 10 * r : 0;
  const float total = nameWidth + plus->contentSize().width + points->contentSize().width;
  const float left = 200 * r - total / 2;
  if (name) {
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(left, 22 * r);
  }
  plus->setAnchorPoint({0, 0.5f});
  points->setAnchorPoint({0, 0.5f});
  plus->setPosition(left + nameWidth, 22 * r);
  points->setPosition(left + nameWidth + plus->contentSize().width, 22 * r);

  // The strip's size is in points, so the banner keeps its size on high-resolution screens.
  auto strip = engine::RenderTexture::create(static_cast<int>(400 * r), static_cast<int>(44 * r));
  if (!strip) return;
  strip->begin();
  if (name) name->visit(strip->renderer());
  plus->visit(strip->renderer());
  points->visit(strip->renderer());
  strip->end();
  _bonusLabel->setDisplayFrame(
      engine::SpriteFrame::createWithTexture(strip->texture(), engine::Rect{{0, 0}, strip->texture()->contentSize()}));
  _bonusLabel->setFlipY(true);

  _bonusLabel->setPosition(_windowSize.width / 2,
                           std::min(_ninjaNode->position().y - 45 * r, _windowSize.height - 120 * r));
  _bonusLabel->setVisible(true);
  _bonusLabel->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), fadeOut(0.8f), callHideNode()}));
  _bonusLabel->runAction(
      engine::Sequence::create({engine::DelayTime::create(0.4f), engine::MoveBy::create(1.0f, {0, 100})}));
}

void NinjaGame::showCheer(const std::string& text, float fontSize, engine::Color3B color, bool) {
  if (!_cheerLabel) return;
  const float r = _ipadRatio;
  _cheerLabel->stopAllActions();
  _cheerLabel->setScale(1.0f);
  _cheerLabel->setOpacity(255);
  _cheerLabel->setVisible(true);

  _cheerLabel->setFontSize(fontSize * r);
  _cheerLabel->setTextColor(color);
  _cheerLabel->setString(text, 0.5f * r, engine::Color3B::white(), 3 * r, engine::Color3B::black());

  // It pops in large and shrinks to its size while it starts to fade.
  _cheerLabel->setScale(1.5f);
  _cheerLabel->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), fadeOut(0.6f), callHideNode()}));
  _cheerLabel->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.0f), callResetNodeScale()}));
}

void NinjaGame::updateStandingSequence(float dt) {
  _comboStartTimer -= dt;
  if (_comboStartTimer <= 0 && _comboStartTimer > -100) {
    // Deflections while standing count only when a jump follows in time; the points already given stay. The
    // sides they were made facing go with them, so they cannot spoil the next sequence's lefty test.
    _comboStartTimer = -101;
    _comboDirection = data::DirectionNone;
    _deflectSequence.clear();
  }
}

void NinjaGame::updateComboFlash(float dt) {
  if (_overdriveModeOn || !_flashNinjaAfterCombo || !_ninjaAnimation) return;
  // The bright tint of a closed sequence fades back to normal at 2 per second.
  _addition = -2 * dt;
  _ninjaAnimation->setValue4x(_ninjaAnimation->value4x() + _addition);
  _ninjaAnimation->setValue4y(_ninjaAnimation->value4y() + _addition);
  _ninjaAnimation->setValue4z(_ninjaAnimation->value4z() + _addition);
  if (_ninjaAnimation->value4y() < 1.0f) {
    setNinjaTint(1.0f);
    _flashNinjaAfterCombo = false;
  }
}

void NinjaGame::updateComboWindow(float dt) {
  if (_comboTimer <= 0) return;
  _comboTimer -= dt;
  if (_comboTimer <= 0) comboFinished();
}

}  // namespace game
