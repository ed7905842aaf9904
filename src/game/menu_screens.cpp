// The menu between runs, built once as two visibility states of the same nodes: the title screen (logo, pulsing
// tap-to-play text, the how-to-play button for a player who has run before) before the first run, and the score
// screen (three panels, their titles, five buttons, the tip bar) after every run.
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/coloured_label.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"
#include "profile/game_manager.h"
#include "profile/tracking_manager.h"
#include "services/analytics.h"

namespace game {

namespace {

// A panel's top centre (its anchor is (0.5, 1)) and size.
struct PanelBox {
  float x, top, width, height;
};

PanelBox boxOf(const engine::Node& panel) {
  return {panel.position().x, panel.position().y, panel.contentSize().width, panel.contentSize().height};
}

void addTitle(engine::Node& screen, const std::string& key, int fontSize, engine::Vec2 position) {
  auto title =
      nodes::StrokedLabel::labelWithString(os::localizedString(key), "Gomo", fontSize, 3, engine::Color3B::black());
  title->setPosition(position);
  screen.addChild(title, 3);
}

// A score-screen button's block: the button's work, then its analytics event.
std::function<void()> withEvent(std::function<void()> action, std::string event) {
  return [action = std::move(action), event = std::move(event)] {
    action();
    services::Analytics::instance().logEvent(event);
  };
}

}  // namespace

std::shared_ptr<engine::Sprite> NinjaGame::addPanel(int tag, int height, float top) {
  const float r = _ipadRatio;
  auto panel = scoreBGSpriteWidth(static_cast<int>(283 * r), height);
  panel->setAnchorPoint({0.5f, 1});
  panel->setOpacity(179);
  panel->setPosition(_windowSize.width / 2, top);
  _scoreScreenNode->addChild(panel, 3, tag);
  return panel;
}

void NinjaGame::initMainMenu() {
  const float r = _ipadRatio;
  const float w = _windowSize.width, h = _windowSize.height;
  _menuNode = engine::Node::create();
  addChild(_menuNode, 1);
  _scoreScreenNode = engine::Node::create();
  _menuNode->addChild(_scoreScreenNode, 0);

  // The three panels, stacked from 65r below the top of the screen.
  const auto yourScorePanel = addPanel(kYourScorePanelTag, static_cast<int>(65 * r), h - 65 * r);
  const float H121 = yourScorePanel->contentSize().height;
  const auto highScorePanel = addPanel(kHighScorePanelTag, static_cast<int>(228 * r), h - (65 * r + H121 + 12 * r));
  const float H120 = highScorePanel->contentSize().height;
  _tipSprite = addPanel(kTipBarTag, static_cast<int>(41 * r), h - (65 * r + H121 + 12 * r + H120 + 8 * r));
  const float H122 = _tipSprite->contentSize().height;
  // From the top of the screen to the tip bar's bottom.
  const float B = 65 * r + H121 + 12 * r + H120 + 8 * r + H122;

  const PanelBox yours = boxOf(*yourScorePanel), high = boxOf(*highScorePanel), tip = boxOf(*_tipSprite);
  addTitle(*_scoreScreenNode, "your_score", static_cast<int>(30 * r), {yours.x, yours.top - 2 * r});
  addTitle(*_scoreScreenNode, "high_scores", static_cast<int>(20 * r), {high.x + 0.25f * high.width, high.top - 3 * r});
  addTitle(*_scoreScreenNode, "best_combo", static_cast<int>(20 * r),
           {high.x + 0.25f * high.width, high.top - 0.732f * high.height});

  _tapToPlayLabel = colouredLabel(os::localizedString("tap_to_play"), 35 * r, _bonusNameColor, 0.5f * r, 3 * r);
  _tapToPlayLabel->setPosition(w / 2, 0.7f * (h - B));
  _tapToPlayLabel->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 0.75f), 2),
                                engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 1.0f), 2)})));
  _menuNode->addChild(_tapToPlayLabel, 3);

  addScoreScreenButtons(*yourScorePanel, *highScorePanel);

  // The tip bar's head and caption; the tip text itself goes at 0.21 of the bar's width.
  if (auto tipHead = engine::Sprite::createWithSpriteFrameName("tiphead")) {
    tipHead->setAnchorPoint({0, 0.5f});
    tipHead->setPosition(tip.x - 0.487f * tip.width, tip.top - tip.height / 2);
    _scoreScreenNode->addChild(tipHead, 4);
    const std::string caption = os::localizedString("label_tip");
    auto tipCaption = nodes::StrokedLabel::create(caption, "Gomo", static_cast<float>(static_cast<int>(18 * r)));
    tipCaption->setColor({252, 72, 76});
    tipCaption->setString(caption, static_cast<int>(2 * r), engine::Color3B::black());
    tipCaption->setAnchorPoint({0, 0.5f});
    tipCaption->setPosition(tipHead->position().x + tipHead->contentSize().width, tipHead->position().y);
    _scoreScreenNode->addChild(tipCaption, 4);
  }

  _topicNode = engine::Sprite::createWithSpriteFrameName("logo");
  if (!_topicNode) _topicNode = engine::Sprite::create();
  _topicNode->setAnchorPoint({0.5f, 0.5f});
  if (_topicNode->contentSize().width > 0) _topicNode->setScale(0.95f * w / _topicNode->contentSize().width);
  _topicNode->setPosition(w / 2, 350 * r);
  _menuNode->addChild(_topicNode, 0);

  _tutorialMenu = engine::Menu::create();
  if (auto howToPlay =
          menuButtonFromImage("howToPlayScroll", 0.25f, "", 7 * r, 0, {0.5f, 0.5f}, [this] { showTutorial(); })) {
    howToPlay->setAnchorPoint({0.5f, 0});
    howToPlay->setPosition(w / 2, 5 * r);
    _tutorialMenu->addChild(howToPlay);
  }
  _tutorialMenu->setPosition(0, 0);
  _tutorialMenu->setVisible(false);
  _menuNode->addChild(_tutorialMenu, 0);
}

// The five score-screen buttons: share in the your-score panel; achievements, leaderboards and feedback in a
// column at the high-score panel's left, with the newsletter button right-aligned beside feedback.
void NinjaGame::addScoreScreenButtons(const engine::Node& yourScorePanel, const engine::Node& highScorePanel) {
  const float r = _ipadRatio;
  const PanelBox yours = boxOf(yourScorePanel), high = boxOf(highScorePanel);
  auto button = [this, r](const std::string& key, float textSize, engine::Vec2 textPosition,
                          std::function<void()> action, const std::string& event) {
    return menuButtonFromImage(key, 0.25f, os::localizedString(key), textSize * r, 1.5f * r, textPosition,
                               withEvent(std::move(action), event));
  };
  auto share = button(
      "button_share", 10, {0.5f, 0}, [this] { shareSocial(); }, "share_button_clicked");
  auto achievements = button(
      "button_achievements", 15, {0.5f, 0.25f}, [this] { openGameCenterAchievements(); },
      "game_center_achievements_button_clicked");
  auto leaderboards = button(
      "button_leaderboards", 13, {0.61f, 0.5f}, [this] { openGameCenterLeaderboards(); },
      "game_center_leaderboards_button_clicked");
  auto feedback = button(
      "button_feedback", 10, {0.5f, 0.227f}, [this] { composeFeedbackMail(); }, "feedback_button_clicked");
  auto newsletter = button(
      "button_newsletter", 10, {0.5f, 0.227f}, [] { profile::TrackingManager::instance().showEmailRequest(); },
      "newsletter_button_clicked");
  if (!share || !achievements || !leaderboards || !feedback || !newsletter) return;

  share->setAnchorPoint({0.5f, 0.5f});
  share->setPosition(yours.x + 0.385f * yours.width, yours.top - 0.52f * yours.height);
  for (const auto& item : {achievements, leaderboards, feedback, newsletter}) item->setAnchorPoint({0, 1});
  achievements->setPosition(high.x - 0.44f * high.width, high.top - 0.062f * high.height);
  const engine::Vec2 column = achievements->position();
  leaderboards->setPosition(column.x, column.y - achievements->contentSize().height - 11 * r);
  feedback->setPosition(column.x, leaderboards->position().y - leaderboards->contentSize().height - 11 * r);
  newsletter->setPosition(column.x + achievements->contentSize().width - newsletter->contentSize().width,
                          feedback->position().y);

  auto menu = engine::Menu::create({share, achievements, leaderboards, feedback, newsletter});
  menu->setPosition(0, 0);
  _scoreScreenNode->addChild(menu, 4);
}

void NinjaGame::enterMainMenu() {
  _menuNode->setVisible(true);
  if (_hudNode) _hudNode->setVisible(false);
  _state = GameStateMenu;

  if (_score < 0) {
    _scoreScreenNode->setVisible(false);
    _topicNode->setVisible(true);
    updateTitleScreen();
    return;
  }

  if (drawHighScores()) profile::GameManager::instance().saveGame("zorpa");
  // The first score screen: the tap-to-play text moves down for good to clear the tip bar.
  if (_topicNode->isVisible())
    _tapToPlayLabel->setPosition(_tapToPlayLabel->position() - engine::Vec2{0, 20 * _ipadRatio});
  _scoreScreenNode->setVisible(true);
  _topicNode->setVisible(false);
  _tutorialMenu->setVisible(false);
}

// The saved profile replaces the new one whenever the store has read it, which may be after the title is up: the
// title asks for the current profile in each of its frames rather than once, so a returning player gets the
// how-to-play button however late the save arrives.
void NinjaGame::updateTitleScreen() {
  if (_score >= 0) return;
  const auto player = profile::GameManager::instance().localPlayer();
  _tutorialMenu->setVisible(player && player->runBefore);
}

}  // namespace game
