// The scenery, in the small form the run needs now: the parallax scene with the pond, the two colour filters and
// the action layer holding the pole. Sky, moon, clouds, mountains, bushes and trees are still to come.
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "game/ninja_game.h"

namespace {
std::shared_ptr<ParallaxLayer> addParallaxLayer(ParallaxNode& scene, int z, float factor) {
  auto layer = std::make_shared<ParallaxLayer>();
  layer->setSpeedMultiplier(factor);
  scene.addChild(layer, z);
  return layer;
}
}  // namespace

// Now: the parallax node, the filters, the pond and the action layer with the pole (tag 103).
void NinjaGame::drawBackground() {
  const float w = _windowSize.width, h = _windowSize.height;
  _gameNode = std::make_shared<ParallaxNode>();
  addChild(_gameNode, 0);

  _greenFilter = engine::LayerColor::create({168, 211, 69, 255}, w, h);
  _greenFilter->setOpacity(0);
  _greenFilter->setVisible(false);
  addParallaxLayer(*_gameNode, 3, 0)->addChild(_greenFilter);
  _greenFilterAddition = 1.0f / 60;
  _yellowFilter = engine::LayerColor::create({250, 255, 99, 255}, w, h);
  _yellowFilter->setOpacity(0);
  _yellowFilter->setVisible(false);
  addParallaxLayer(*_gameNode, 3, 0)->addChild(_yellowFilter);

  auto pond = addParallaxLayer(*_gameNode, 8, 0.8f);
  if (auto sprite = engine::Sprite::createWithSpriteFrameName("pond")) {
    sprite->setAnchorPoint({0, 0});
    pond->addChild(sprite);
  }

  _gameParallax = addParallaxLayer(*_gameNode, 9, 1.0f);
  if (auto pole = engine::Sprite::createWithSpriteFrameName("bamboo")) {
    pole->setAnchorPoint({0.5f, 0});
    pole->setPosition(w / 2, 0);
    _gameParallax->addChild(pole, 0, 103);
  }
  _cloudCount = 3;
}

// Now: there are no clouds to move.
void NinjaGame::updateClouds(float) {}

// Now: there are no bushes to sway.
void NinjaGame::updateBushes(float) {}
