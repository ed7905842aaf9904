// A finished run's outcome on the score screen: the run's score enters the five best, the best combo rises, the
// combo rank and the medal are chosen, the panels are written, the next tip is shown, and the run's achievements
// start popping up.
#include <algorithm>
#include <compare>

#include "data/asset_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/coloured_label.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"
#include "profile/game_manager.h"

namespace game {

namespace {

constexpr size_t kHighScoreCount = 5;

constexpr engine::Color3B kScoreTextColor{252, 72, 76};
constexpr engine::Color3B kHighlightedScoreColor{245, 205, 83};
constexpr engine::Color3B kNewScoreMarkerColor{96, 167, 224};

// The score screen's numbers are placed, and their markers hung, by the size they would have with this outer
// outline, thicker than the one they are drawn with.
constexpr float kMeasuringOutline = 4;

// A number of the score screen in its colour, outlined 1 white / 3 black.
std::shared_ptr<nodes::DoubleStrokedLabel> scoreLabel(int value, float fontSize, engine::Color3B color) {
  auto label = colouredLabel(std::to_string(value), fontSize, color, 1, 3);
  label->setAnchorPoint({0.5f, 1});
  return label;
}

}  // namespace

bool NinjaGame::drawHighScores() {
  const float r = _ipadRatio;
  const auto player = profile::GameManager::instance().localPlayer();
  if (!player) return false;
  bool changed = false;
  _tapToPlayLabel->setVisible(true);

  // The five best scores, highest first; a score of 0 never enters.
  auto& highScores = player->highScores;
  if (_score >= 1) {
    if (highScores.empty() || highScores.back()->score < _score || highScores.size() < kHighScoreCount) {
      highScores.push_back(profile::ScoreItem::scoreWithInt(_score));
      std::stable_sort(highScores.begin(), highScores.end(),
                       [](const auto& a, const auto& b) { return std::is_gt(a->compare(*b)); });
      if (highScores.size() > kHighScoreCount) highScores.pop_back();
      changed = true;
    }
  }

  bool newBestCombo = false;
  if (_longestCombo > player->longestCombo) {
    player->longestCombo = _longestCombo;
    changed = newBestCombo = true;
  }

  getCurrentRank();

  // The high-score panel: the rows, the first row showing the run's score marked, and the best combo.
  const auto highScorePanel = _scoreScreenNode->getChildByTag(kHighScorePanelTag);
  highScorePanel->removeAllChildren();
  const float W = highScorePanel->contentSize().width, H = highScorePanel->contentSize().height;
  const float rowFontSize = (r < 2 ? 22 : 24) * r;
  bool marked = false;
  for (size_t i = 0; i < highScores.size(); ++i) {
    const bool marks = highScores[i]->score == _score && !marked;
    auto row = scoreLabel(highScores[i]->score, rowFontSize, marks ? kHighlightedScoreColor : kScoreTextColor);
    const engine::Size measured = row->sizeWithOuterOutline(kMeasuringOutline);
    row->setPosition(0.745f * W, 0.91f * H - static_cast<float>(i) * measured.height * 1.1f);
    if (marks) {
      marked = true;
      addNewScoreMarker(*highScorePanel, row->position(), measured);
    }
    highScorePanel->addChild(row);
  }

  auto combo = scoreLabel(player->longestCombo, 34 * r, newBestCombo ? kHighlightedScoreColor : kScoreTextColor);
  combo->setPosition(0.745f * W, 0.19f * H);
  if (newBestCombo) {
    addNewScoreMarker(*highScorePanel, combo->position(), combo->sizeWithOuterOutline(kMeasuringOutline));
  }
  highScorePanel->addChild(combo);

  // The your-score panel: the run's score, then its medal.
  const auto yourScorePanel = _scoreScreenNode->getChildByTag(kYourScorePanelTag);
  yourScorePanel->removeAllChildren();
  const float yourW = yourScorePanel->contentSize().width, yourH = yourScorePanel->contentSize().height;
  auto yourScore = colouredLabel(std::to_string(_score), 32 * r, kScoreTextColor, 1, 4);
  yourScore->setAnchorPoint({0.5f, 1});
  yourScore->setPosition(yourW / 2, 40 * r);
  yourScorePanel->addChild(yourScore);

  showNewTip();

  if (const auto medal = medalForScore(_score)) {
    showMedal(*yourScorePanel, *medal);
    changed = true;
  } else if (auto noMedal = engine::Sprite::createWithSpriteFrameName("no_medal")) {
    noMedal->setPosition(0.127f * yourW, 0.5f * yourH);
    yourScorePanel->addChild(noMedal);
  }

  showNewAchievementFromStack();
  return changed;
}

// "NEW!" hanging just below the right end of the marked number, at `at` and measuring `size`, pulsing for ever.
void NinjaGame::addNewScoreMarker(engine::Node& panel, engine::Vec2 at, engine::Size size) {
  const float r = _ipadRatio;
  auto marker = colouredLabel(os::localizedString("new_score"), 17 * r, kNewScoreMarkerColor, 1, 3);
  marker->setAnchorPoint({0, 1});
  marker->setPosition(at.x + size.width / 2 - 5 * r, at.y - 0.4f * size.height);
  panel.addChild(marker, 3);
  marker->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::EaseInOut::create(engine::FadeTo::create(0.9f, 64), 2),
                                engine::EaseInOut::create(engine::FadeTo::create(0.9f, 255), 2)})));
}

// The earned medal with the highest threshold; the earlier one on equal thresholds.
std::shared_ptr<data::Medal> NinjaGame::medalForScore(int score) const {
  std::shared_ptr<data::Medal> best;
  for (const auto& medal : data::AssetManager::instance().medals()) {
    const int threshold = medal->score * medal->scoreMultiplier;
    if (score >= threshold && (!best || threshold > best->score * best->scoreMultiplier)) best = medal;
  }
  return best;
}

// The medal's skeleton with its caption; its achievement advances and, once achieved, is queued for the popup.
void NinjaGame::showMedal(engine::Node& panel, const data::Medal& medal) {
  const float r = _ipadRatio;
  const float W = panel.contentSize().width, H = panel.contentSize().height;
  if (auto skeleton = nodes::SkeletonAnimationNode::skeletonWithFile(medal.file, 0.25f)) {
    skeleton->setAnchorPoint({0.5f, 0.5f});
    skeleton->setPosition(0.127f * W, 0.54f * H);
    skeleton->setAnimation(0, medal.appearAnimation, false);
    skeleton->addAnimation(0, medal.loopAnimation, true, 1);
    panel.addChild(skeleton);
  }
  if (!medal.achievementID.empty()) tracking_->increaseAchievementIdentifier(medal.achievementID, 1);

  auto caption = colouredLabel(medal.name, 13 * r, medal.textColor, r, 2.5f * r);
  caption->setPosition(0.127f * W, 0.233f * H);
  panel.addChild(caption);

  const auto achievement = catalogueAchievement(medal.achievementID);
  if (achievement && achievement->achieved && !achievement->shown) {
    achievement->shown = true;
    _achievementsGotOnThisRun.push_back(achievement);
  }
}

void NinjaGame::getCurrentRank() {
  _currentRank = nullptr;
  const auto player = profile::GameManager::instance().localPlayer();
  if (!player) return;
  for (const auto& rank : data::AssetManager::instance().ranks()) {
    if (rank->comboLength <= player->longestCombo && (!_currentRank || rank->comboLength > _currentRank->comboLength))
      _currentRank = rank;
  }
}

void NinjaGame::showNewTip() {
  const auto tipBar = _scoreScreenNode->getChildByTag(kTipBarTag);
  const auto player = profile::GameManager::instance().localPlayer();
  if (!tipBar || !player) return;
  tipBar->removeAllChildren();
  const auto& tips = data::AssetManager::instance().tips();
  // Without tips the bar stays empty.
  if (tips.empty()) return;
  // A saved index out of range (a hand-edited or damaged save may even hold a negative one) starts over.
  int index = player->currentTip;
  if (index < 0 || index >= static_cast<int>(tips.size())) {
    index = 0;
    player->currentTip = 0;
  }

  const float r = _ipadRatio;
  const float W = tipBar->contentSize().width, H = tipBar->contentSize().height;
  auto tip = nodes::StrokedLabel::labelWithString(tips[static_cast<size_t>(index)]->text, "Marker Felt",
                                                  static_cast<int>(16 * r), 2, engine::Color3B::black());
  tip->setAnchorPoint({0, 0.5f});
  tip->setPosition(0.21f * W, 0.5f * H);
  // Squeezed, never beyond 98% of the bar.
  if (tip->contentSize().width > 0.77f * W) tip->setScaleX(0.77f * W / tip->contentSize().width);
  tipBar->addChild(tip);
  player->currentTip = index + 1;
}

}  // namespace game
