// The run HUD, in the small form the run needs now: the score, the overdrive meter and the (hidden) bonus slot.
#include "game/ninja_game.h"

// Now: the HUD node with the score label, the meter frame with its bar, and the bonus banner slot.
void NinjaGame::initHUD() {
  const float r = _ipadRatio;
  const float w = _windowSize.width, h = _windowSize.height;
  _hudNode = engine::Node::create();
  addChild(_hudNode, 1);

  _scoreLabel = StrokedLabel::labelWithString("", "Gomo", static_cast<int>(30 * r), static_cast<int>(3 * r),
                                              engine::Color3B::black());
  _scoreLabel->setPosition(w / 2, h - 80 * r);
  _hudNode->addChild(_scoreLabel, 11);

  if (auto meter = engine::Sprite::createWithSpriteFrameName("supermeter")) {
    meter->setAnchorPoint({0, 0});
    meter->setPosition(w / 2 - meter->contentSize().width / 2, 10 * r);
    _hudNode->addChild(meter);
    _overdriveBarSize = {159 * r, 12 * r};
    _overdriveBar = std::make_shared<BorderedRectangleSprite>(_overdriveBarSize, _superBarFillColor, _superBarBorderColor);
    _overdriveBar->setPosition(5 * r, 1.5f * r);
    meter->addChild(_overdriveBar, -1);
  }

  _bonusLabel = engine::Sprite::create();
  _bonusLabel->setVisible(false);
  _hudNode->addChild(_bonusLabel);
}
