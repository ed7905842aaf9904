// The run HUD: the score at the top, the overdrive meter at the bottom, and the hidden slots for the cheer text
// and the bonus banner. The run fills it; the menu hides it.
#include "game/ninja_game.h"

namespace game {

void NinjaGame::initHUD() {
  const float r = _ipadRatio;
  const float w = _windowSize.width, h = _windowSize.height;
  _hudNode = engine::Node::create();
  addChild(_hudNode, 1);

  _scoreLabel = nodes::StrokedLabel::labelWithString("", "Gomo", static_cast<int>(30 * r), static_cast<int>(3 * r),
                                                     engine::Color3B::black());
  _scoreLabel->setPosition(w / 2, h - 80 * r);
  _hudNode->addChild(_scoreLabel, 11);

  // The bar is drawn under the frame's artwork (z -1), so a colour change never covers the frame.
  _overdriveBarSize = {159 * r, 12 * r};
  _overdriveBar =
      std::make_shared<nodes::BorderedRectangleSprite>(_overdriveBarSize, _superBarFillColor, _superBarBorderColor);
  _overdriveBar->setPosition(5 * r, 1.5f * r);
  if (auto meter = engine::Sprite::createWithSpriteFrameName("supermeter")) {
    meter->setAnchorPoint({0, 0});
    meter->setPosition(w / 2 - meter->contentSize().width / 2, 10 * r);
    _hudNode->addChild(meter);
    meter->addChild(_overdriveBar, -1);
  }

  _cheerLabel = nodes::DoubleStrokedLabel::labelWithString("Cheers!", "Gomo", 25 * r, 0.5f * r,
                                                           engine::Color3B::white(), 3 * r, engine::Color3B::black());
  _cheerLabel->setPosition(w / 2, 45 * r);
  _cheerLabel->setVisible(false);
  _hudNode->addChild(_cheerLabel);

  _bonusLabel = engine::Sprite::create();
  _bonusLabel->setVisible(false);
  _hudNode->addChild(_bonusLabel);
}

}  // namespace game
