// Title and score screens, in the small form the run needs now: the logo and the pulsing tap-to-play text on
// the title screen; the score screen is an empty node until its panels and buttons are built.
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"
#include "platform/localized_strings.h"

// Now: the menu node with an empty score screen, the logo and the tap-to-play text.
void NinjaGame::initMainMenu() {
  const float r = _ipadRatio;
  const float w = _windowSize.width, h = _windowSize.height;
  _menuNode = engine::Node::create();
  addChild(_menuNode, 1);
  _scoreScreenNode = engine::Node::create();
  _menuNode->addChild(_scoreScreenNode, 0);

  // The bottom of the score screen's tip bar, 419 points below the top on a phone.
  const float B = 419 * r;
  _tapToPlayLabel = DoubleStrokedLabel::labelWithString("", "Gomo", 35 * r, 0.5f * r, engine::Color3B::white(),
                                                        3 * r, engine::Color3B::black());
  _tapToPlayLabel->setTextColor(_bonusNameColor);
  _tapToPlayLabel->setString(platform::localizedString("tap_to_play"), 0.5f * r, engine::Color3B::white(), 3 * r,
                             engine::Color3B::black());
  _tapToPlayLabel->setPosition(w / 2, 0.7f * (h - B));
  _tapToPlayLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 0.75f), 2),
       engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 1.0f), 2)})));
  _menuNode->addChild(_tapToPlayLabel, 3);

  _topicNode = engine::Sprite::createWithSpriteFrameName("logo");
  if (_topicNode) {
    _topicNode->setScale(0.95f * w / _topicNode->contentSize().width);
    _topicNode->setPosition(w / 2, 350 * r);
    _menuNode->addChild(_topicNode, 0);
  }
}

// Now: shows the menu in the menu state, with the logo before the first run and the (empty) score screen after.
void NinjaGame::enterMainMenu() {
  _menuNode->setVisible(true);
  if (_hudNode) _hudNode->setVisible(false);
  _state = GameStateMenu;
  const bool title = _score < 0;
  _scoreScreenNode->setVisible(!title);
  if (_topicNode) _topicNode->setVisible(title);
}
