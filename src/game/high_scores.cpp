// A finished run's outcome on the score screen: the run's score enters the five best, the best combo rises, the
// combo rank and the medal are chosen, the panels are written, the next tip is shown, and the run's achievements
// start popping up. While the session's first run ends in the pond, its score screen's labels are made ahead, one a
// frame, in the order the screen makes them, so that their images take the places on the image atlas they would
// take in the screen's own frame (squeezed text samples its page between texels: where it lies shows).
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

// The run's score enters the five best when it beats the lowest or the list is not full yet; a score of 0 never
// enters. True when it entered.
bool enterHighScore(std::vector<std::shared_ptr<profile::ScoreItem>>& highScores, int score) {
  if (score < 1) return false;
  if (!highScores.empty() && highScores.back()->score >= score && highScores.size() >= kHighScoreCount) return false;
  highScores.push_back(profile::ScoreItem::scoreWithInt(score));
  std::stable_sort(highScores.begin(), highScores.end(),
                   [](const auto& a, const auto& b) { return std::is_gt(a->compare(*b)); });
  if (highScores.size() > kHighScoreCount) highScores.pop_back();
  return true;
}

LabelOrder numberOrder(ScoreScreenLabel kind, int value, bool highlighted) {
  return {kind, std::to_string(value), highlighted ? kHighlightedScoreColor : kScoreTextColor};
}

LabelOrder newScoreMarkerOrder() {
  return {ScoreScreenLabel::NewScoreMarker, os::localizedString("new_score"), kNewScoreMarkerColor};
}

// The tip shown next, the saved index started over when out of range (a hand-edited or damaged save may even
// hold a negative one); -1 without tips.
int nextTipIndex(const profile::Player& player) {
  const auto& tips = data::AssetManager::instance().tips();
  if (tips.empty()) return -1;
  const int index = player.currentTip;
  return index < 0 || index >= static_cast<int>(tips.size()) ? 0 : index;
}

LabelOrder tipOrder(int index) {
  return {ScoreScreenLabel::Tip, data::AssetManager::instance().tips()[static_cast<size_t>(index)]->text,
          engine::Color3B::white()};
}

}  // namespace

template <class Label>
std::shared_ptr<Label> NinjaGame::scoreScreenLabel(const LabelOrder& order) {
  if (auto made = _labelsMadeAhead.take<Label>(order)) return made;
  return std::static_pointer_cast<Label>(makeScoreScreenLabel(order));
}

bool NinjaGame::drawHighScores() {
  const float r = _ipadRatio;
  const auto player = profile::GameManager::instance().localPlayer();
  if (!player) return false;
  _tapToPlayLabel->setVisible(true);

  // The five best scores, highest first.
  auto& highScores = player->highScores;
  bool changed = enterHighScore(highScores, _score);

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
  bool marked = false;
  for (size_t i = 0; i < highScores.size(); ++i) {
    const bool marks = highScores[i]->score == _score && !marked;
    auto row = scoreScreenLabel<nodes::DoubleStrokedLabel>(
        numberOrder(ScoreScreenLabel::HighScore, highScores[i]->score, marks));
    const engine::Size measured = row->sizeWithOuterOutline(kMeasuringOutline);
    row->setPosition(0.745f * W, 0.91f * H - static_cast<float>(i) * measured.height * 1.1f);
    if (marks) {
      marked = true;
      addNewScoreMarker(*highScorePanel, row->position(), measured);
    }
    highScorePanel->addChild(row);
  }

  auto combo = scoreScreenLabel<nodes::DoubleStrokedLabel>(
      numberOrder(ScoreScreenLabel::BestCombo, player->longestCombo, newBestCombo));
  combo->setPosition(0.745f * W, 0.19f * H);
  if (newBestCombo) {
    addNewScoreMarker(*highScorePanel, combo->position(), combo->sizeWithOuterOutline(kMeasuringOutline));
  }
  highScorePanel->addChild(combo);

  // The your-score panel: the run's score, then its medal.
  const auto yourScorePanel = _scoreScreenNode->getChildByTag(kYourScorePanelTag);
  yourScorePanel->removeAllChildren();
  const float yourW = yourScorePanel->contentSize().width, yourH = yourScorePanel->contentSize().height;
  auto yourScore = scoreScreenLabel<nodes::DoubleStrokedLabel>(numberOrder(ScoreScreenLabel::YourScore, _score, false));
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

  // Labels made ahead and not shown (the run changed what was known) give their images to labels to come.
  _labelsMadeAhead.clear();
  _scoreScreenShown = true;
  showNewAchievementFromStack();
  return changed;
}

std::vector<LabelOrder> NinjaGame::nextScoreScreenLabels() const {
  const auto player = profile::GameManager::instance().localPlayer();
  if (!player) return {};
  // In the order drawHighScores() makes them.
  std::vector<LabelOrder> orders;
  auto highScores = player->highScores;
  enterHighScore(highScores, _score);
  bool marked = false;
  for (const auto& item : highScores) {
    const bool marks = item->score == _score && !marked;
    orders.push_back(numberOrder(ScoreScreenLabel::HighScore, item->score, marks));
    if (marks) orders.push_back(newScoreMarkerOrder());
    marked = marked || marks;
  }
  const bool newBestCombo = _longestCombo > player->longestCombo;
  orders.push_back(
      numberOrder(ScoreScreenLabel::BestCombo, newBestCombo ? _longestCombo : player->longestCombo, newBestCombo));
  if (newBestCombo) orders.push_back(newScoreMarkerOrder());
  orders.push_back(numberOrder(ScoreScreenLabel::YourScore, _score, false));
  if (const int tip = nextTipIndex(*player); tip >= 0) orders.push_back(tipOrder(tip));
  if (const auto medal = medalForScore(_score))
    orders.push_back({ScoreScreenLabel::MedalCaption, medal->name, medal->textColor});
  return orders;
}

void NinjaGame::makeScoreScreenLabelsAhead() {
  if (_scoreScreenShown || _state != GameStateLost) return;
  _labelsMadeAhead.makeNext(nextScoreScreenLabels(),
                            [this](const LabelOrder& order) { return makeScoreScreenLabel(order); });
}

std::shared_ptr<engine::LabelTTF> NinjaGame::makeScoreScreenLabel(const LabelOrder& order) const {
  const float r = _ipadRatio;
  // The numbers: outlined 1 white / 3 black (the run's own score 1 / 4), hung from their top centre.
  const auto number = [&](float fontSize, float outerOutline) {
    auto label = colouredLabel(order.text, fontSize, order.color, 1, outerOutline);
    label->setAnchorPoint({0.5f, 1});
    return label;
  };
  switch (order.kind) {
    case ScoreScreenLabel::HighScore:
      return number((r < 2 ? 22 : 24) * r, 3);
    case ScoreScreenLabel::BestCombo:
      return number(34 * r, 3);
    case ScoreScreenLabel::YourScore:
      return number(32 * r, 4);
    case ScoreScreenLabel::NewScoreMarker: {
      auto marker = colouredLabel(order.text, 17 * r, order.color, 1, 3);
      marker->setAnchorPoint({0, 1});
      return marker;
    }
    case ScoreScreenLabel::MedalCaption:
      return colouredLabel(order.text, 13 * r, order.color, r, 2.5f * r);
    case ScoreScreenLabel::Tip: {
      auto tip = nodes::StrokedLabel::labelWithString(order.text, "Marker Felt", static_cast<int>(16 * r), 2,
                                                      engine::Color3B::black());
      tip->setAnchorPoint({0, 0.5f});
      return tip;
    }
  }
  return nullptr;
}

// "NEW!" hanging just below the right end of the marked number, at `at` and measuring `size`, pulsing for ever.
void NinjaGame::addNewScoreMarker(engine::Node& panel, engine::Vec2 at, engine::Size size) {
  const float r = _ipadRatio;
  auto marker = scoreScreenLabel<nodes::DoubleStrokedLabel>(newScoreMarkerOrder());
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
  const float W = panel.contentSize().width, H = panel.contentSize().height;
  if (auto skeleton = nodes::SkeletonAnimationNode::skeletonWithFile(medal.file, 0.25f)) {
    skeleton->setAnchorPoint({0.5f, 0.5f});
    skeleton->setPosition(0.127f * W, 0.54f * H);
    skeleton->setAnimation(0, medal.appearAnimation, false);
    skeleton->addAnimation(0, medal.loopAnimation, true, 1);
    panel.addChild(skeleton);
  }
  if (!medal.achievementID.empty()) tracking_->increaseAchievementIdentifier(medal.achievementID, 1);

  auto caption =
      scoreScreenLabel<nodes::DoubleStrokedLabel>({ScoreScreenLabel::MedalCaption, medal.name, medal.textColor});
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
  // Without tips the bar stays empty.
  const int index = nextTipIndex(*player);
  if (index < 0) return;

  const float W = tipBar->contentSize().width, H = tipBar->contentSize().height;
  auto tip = scoreScreenLabel<engine::LabelTTF>(tipOrder(index));
  tip->setPosition(0.21f * W, 0.5f * H);
  // Squeezed, never beyond 98% of the bar.
  if (tip->contentSize().width > 0.77f * W) tip->setScaleX(0.77f * W / tip->contentSize().width);
  tipBar->addChild(tip);
  player->currentTip = index + 1;
}

}  // namespace game
