// The night scene behind and in front of the ninja: stars, moon, drifting clouds, the two colour filters,
// mountains, two rows of swaying bushes, the pond with its waves and background bamboos, the action layer with
// the pole, and swaying trees in front. Each layer scrolls at its own share of the ninja's height.
#include <cmath>
#include <numbers>

#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "game/cloud_sprite.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"
#include "nodes/rectangle_sprite.h"

namespace game {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// Tries at finding a free height band for a new cloud; the last try never places one.
constexpr int kCloudPlacementAttempts = 500;

std::shared_ptr<nodes::ParallaxLayer> addParallaxLayer(nodes::ParallaxNode& scene, int z, float factor,
                                                       int tag = engine::Node::kNoTag) {
  auto layer = std::make_shared<nodes::ParallaxLayer>();
  layer->setSpeedMultiplier(factor);
  scene.addChild(layer, z, tag);
  return layer;
}

void addFrameSprite(engine::Node& layer, const char* frame, engine::Vec2 anchor, engine::Vec2 position) {
  if (auto sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    layer.addChild(sprite);
  }
}

std::shared_ptr<engine::LayerColor> addFilter(nodes::ParallaxLayer& layer, engine::Color3B color, engine::Size size) {
  auto filter = engine::LayerColor::create(engine::Color4B(color, 255), size.width, size.height);
  filter->setOpacity(0);
  filter->setVisible(false);
  layer.addChild(filter);
  return filter;
}

// A bush row: a solid block of the row's colour from the layer's origin up under the bush, then the bush itself.
void addBushRow(nodes::ParallaxLayer& layer, std::vector<std::shared_ptr<CloudSprite>>& bushes, const char* frame,
                engine::Color3B color, engine::Size ground, int groundTag, engine::Vec2 position, float speed,
                float skewPosition, int tag) {
  layer.addChild(std::make_shared<nodes::RectangleSprite>(ground, engine::Color4F(color, 1)), 0, groundTag);
  auto bush = CloudSprite::createWithSpriteFrameName(frame);
  if (!bush) return;
  bush->setAnchorPoint({0, 0});
  bush->setPosition(position);
  bush->setColor(color);
  bush->setSpeed(speed);
  bush->setMaxValue(5);
  bush->setSkewPosition(skewPosition);
  layer.addChild(bush, 0, tag);
  bushes.push_back(bush);
}

void addSkeleton(engine::Node& layer, const char* file, float scale, const char* animation, engine::Vec2 position) {
  auto skeleton = nodes::SkeletonAnimationNode::skeletonWithFile(file, scale);
  if (!skeleton) return;
  skeleton->setAnimation(0, animation, true);
  skeleton->setAnchorPoint({0.5f, 0});
  skeleton->setPosition(position);
  layer.addChild(skeleton);
}

// Whether the height band [y, y + height) meets the band of a cloud already in the sky; bands that only touch
// do not.
bool overlapsCloudBand(const engine::Node& sky, float y, float height) {
  for (const auto& cloud : sky.children()) {
    const float cloudY = cloud->position().y;
    if (y < cloudY + cloud->contentSize().height && cloudY < y + height) return true;
  }
  return false;
}

}  // namespace

void NinjaGame::drawBackground() {
  const float r = _ipadRatio;
  const float w = _windowSize.width, h = _windowSize.height;
  _gameNode = std::make_shared<nodes::ParallaxNode>();
  addChild(_gameNode, 0);

  addFrameSprite(*addParallaxLayer(*_gameNode, -1, 0.02f), "stars", {0, 0}, {0, 360 * r});
  addFrameSprite(*addParallaxLayer(*_gameNode, 0, 0.03f), "moon", {0.5f, 0}, {w / 2, 234 * r});

  _cloudParallax = addParallaxLayer(*_gameNode, 2, 0.07f);
  _cloudCount = 3;
  createClouds(true);

  _greenLayer = addParallaxLayer(*_gameNode, 3, 0);
  _greenFilter = addFilter(*_greenLayer, {168, 211, 69}, {w, h});
  _greenFilterAddition = 1.0f / 60;
  _yellowLayer = addParallaxLayer(*_gameNode, 3, 0);
  _yellowFilter = addFilter(*_yellowLayer, {250, 255, 99}, {w, h});
  _yellowFilterAddition = 1.0f / 60;

  addFrameSprite(*addParallaxLayer(*_gameNode, 5, 0.2f), "mountains", {0, 0}, {0, 80 * r});

  addBushRow(*addParallaxLayer(*_gameNode, 6, 0.5f, 102), _bushes, "bush02", _bush2Color, {w, 210 * r + 4}, 112,
             {-20 * r, 120 * r}, 0.25f, 0, 102);
  addBushRow(*addParallaxLayer(*_gameNode, 7, 0.65f, 101), _bushes, "bush01", _bush1Color, {w, 121 * r + 4}, 111,
             {-20 * r, 31 * r}, 0.3f, std::numbers::pi_v<float>, 101);

  auto pond = addParallaxLayer(*_gameNode, 8, 0.8f);
  addFrameSprite(*pond, "pond", {0, 0}, {0, 0});
  addSkeleton(*pond, "Animations/waves.json", 0.2f, "waving", {w / 2 + 77 * r, 72 * r});
  addSkeleton(*pond, "Animations/waves.json", 0.1f, "waving", {w / 2 - 23 * r, 86 * r});
  addSkeleton(*pond, "Animations/waves.json", 0.2f, "waving", {w / 2 - 82 * r, 60 * r});
  addSkeleton(*pond, "Animations/waves.json", 0.2f, "waving", {w / 2 + 125 * r, 41 * r});
  addFrameSprite(*pond, "backgroundBamboos", {0.5f, 0}, {w / 2, -30 * r});

  _gameParallax = addParallaxLayer(*_gameNode, 9, 1.0f, 103);
  if (auto pole = engine::Sprite::createWithSpriteFrameName("bamboo")) {
    pole->setAnchorPoint({0.5f, 0});
    pole->setPosition(w / 2, 0);
    _gameParallax->addChild(pole, 0, 103);
  }

  addSkeleton(*addParallaxLayer(*_gameNode, 10, 1.5f), "Animations/Trees.json", 0.25f, "sway", {w / 2, -3 * r});
}

void NinjaGame::createClouds(bool initialPlacement) {
  const float r = _ipadRatio;
  const float w = _windowSize.width;
  while (static_cast<int>(_cloudParallax->childrenCount()) < _cloudCount) {
    auto cloud = CloudSprite::createWithSpriteFrameName("cloud0" + std::to_string(1 + randomBelow(5)));
    if (!cloud) return;
    cloud->setAnchorPoint({0.5f, 0});
    cloud->setOpacity(75);
    const float speed = static_cast<float>(7 + 15 * randomUniform());
    cloud->setSpeed(randomBelow(2) == 0 ? -speed : speed);

    const engine::Size size = cloud->contentSize();
    float y = 0;
    for (int attempt = 1;; ++attempt) {
      y = static_cast<float>(r * (258 + 165 * randomUniform()));
      const bool free = !overlapsCloudBand(*_cloudParallax, y, size.height);
      // A sky without a free band: this cloud is dropped, and none comes until one leaves.
      if (attempt == kCloudPlacementAttempts) return;
      if (free) break;
    }

    float x;
    if (initialPlacement) x = static_cast<float>(w * randomUniform());
    else x = cloud->speed() < 0 ? w + 0.6f * size.width : -0.6f * size.width;
    cloud->setPosition(x, y);
    _cloudParallax->addChild(cloud);
  }
}

void NinjaGame::updateClouds(float dt) {
  if (!_cloudParallax) return;
  createClouds(false);

  const float w = _windowSize.width;
  std::vector<engine::Node*> gone;
  for (const auto& child : _cloudParallax->children()) {
    auto& cloud = static_cast<CloudSprite&>(*child);
    cloud.setPosition(cloud.position().x + cloud.speed() * dt, cloud.position().y);
    const float margin = 0.6f * cloud.contentSize().width;
    if ((cloud.speed() < 0 && cloud.position().x < -margin) || (cloud.speed() > 0 && cloud.position().x > w + margin))
      gone.push_back(&cloud);
  }
  for (engine::Node* cloud : gone) _cloudParallax->removeChild(cloud);
}

void NinjaGame::updateBushes(float dt) {
  for (const auto& bush : _bushes) {
    bush->setSkewPosition(bush->skewPosition() + bush->speed() * dt);
    while (bush->skewPosition() > kTwoPi) bush->setSkewPosition(bush->skewPosition() - kTwoPi);
    bush->setSkewX(bush->maxValue() * std::sin(bush->skewPosition()));
  }
}

}  // namespace game
