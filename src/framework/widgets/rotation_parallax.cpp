/*
 * Builds the menu backdrop into three batch nodes of one atlas: the back one at z -2 holds the sky
 * picture, pieces and clouds, the middle one at z 0 holds a back street other than tarmac, and the
 * front one at z 2 holds the front strip and tarmac tiles. Each piece made by makePiece goes into
 * `sprites_`, and update turns those pieces every frame by their tag's flag and speed, wrapping
 * them at 50 degrees. Screen offsets are multiplied by `_ipadRatio`.
 */
#include "framework/widgets/rotation_parallax.h"

#include "data/asset_manager.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "os/random.h"

namespace framework::widgets {

namespace {

constexpr const char* kAtlasImage = "Atlases/allParts.pvr.ccz";
constexpr const char* kGrass = "MainMenu_Grass";
constexpr const char* kTarmac = "MainMenu_Tarmac_Straight";
constexpr float kWrapAngle = 50;    // degrees either side of upright
constexpr float kCloudTurn = 0.5f;  // degrees per second

}  // namespace

std::shared_ptr<RotationParallax> RotationParallax::create(const device::GuiManager& device) {
  return std::make_shared<RotationParallax>(device);
}

RotationParallax::RotationParallax(const device::GuiManager& device)
    : _windowSize(device.windowSize()), _ipadRatio(device.ipadRatio()) {
  // The pool hands out a batch node that is not on stage, so each one joins the backdrop before the next is asked
  // for; asking for all three first would give the same node three times.
  data::AssetManager& assets = data::AssetManager::instance();
  bgNode_ = assets.batchNodeForAtlas(kAtlasImage);
  addChild(bgNode_, -2);
  fgNode_ = assets.batchNodeForAtlas(kAtlasImage);
  addChild(fgNode_, 2);
  middleNode_ = assets.batchNodeForAtlas(kAtlasImage);
  addChild(middleNode_, 0);
}

std::shared_ptr<engine::Sprite> RotationParallax::addSprite(const std::shared_ptr<engine::SpriteBatchNode>& batch,
                                                            const std::string& frameName, int z) {
  // A missing batch node gives a null sprite instead of a crash.
  if (!batch) return nullptr;
  auto sprite = engine::Sprite::createWithSpriteFrameName(frameName);
  if (sprite) batch->addChild(sprite, z);
  return sprite;
}

// --- Sky and ground ---

void RotationParallax::drawSky(const std::string& frameName, bool useGradient, engine::Color4B skyStartColor,
                               engine::Color4B skyEndColor, int numberOfClouds, engine::Color3B cloudColor) {
  const float w = _windowSize.width, h = _windowSize.height;
  if (useGradient) {
    auto sky = engine::LayerGradient::create(skyEndColor, skyStartColor, {0, h});
    sky->changeWidthAndHeight(w, h);
    // Added to this node itself at z -10, the gradient lies behind all three batch nodes.
    addChild(sky, -10);
  } else if (auto sky = addSprite(bgNode_, frameName, -10)) {
    // The picture's top edge ends up 30 r above the top of the window.
    sky->setPosition(w / 2, h - sky->boundingBox().size.height / 2 + 30 * _ipadRatio);
  }
  // One cloud more than the number given: 0 makes one.
  for (int i = 0; i <= numberOfClouds; ++i) makeCloudsWithColor(cloudColor);
}

void RotationParallax::drawStreet(const std::string& streetFrame, const std::string& bgStreetFrame) {
  // The order matters: drawBgStreet places itself on the height of the front strip drawn first.
  if (!streetFrame.empty()) drawStreet(streetFrame);
  if (!bgStreetFrame.empty()) drawBgStreet(bgStreetFrame);
}

void RotationParallax::replaceStreet(const std::string& frameName, float y, bool fromBottom) {
  // Grass takes z -2 in the front batch node; any other front strip takes z 2, and tarmac tiles at
  // z 3 stay in front of both.
  street_ = addSprite(fgNode_, frameName, frameName == kGrass ? -2 : 2);
  if (!street_) return;
  // Adding half the height puts the bottom at y: a strip 100 high with y 40 is centred at 90.
  const float centreY = fromBottom ? y + street_->boundingBox().size.height / 2 : y;
  street_->setPosition(_windowSize.width / 2, centreY);
}

void RotationParallax::drawStreet(const std::string& frameName) { replaceStreet(frameName, 330 * _ipadRatio, false); }

void RotationParallax::drawSea(const std::string& frameName, float height) { replaceStreet(frameName, height, true); }

void RotationParallax::drawBgStreet(const std::string& frameName) {
  // The back street's bottom is the front strip's height less 20 r: a front strip 200 high with r
  // 1 gives 180, and no front strip gives -20 r.
  const float y = (street_ ? street_->boundingBox().size.height : 0) - 20 * _ipadRatio;
  const bool tarmac = frameName == kTarmac;
  // Tarmac goes in front of the front strip; any other back street goes into the middle node,
  // behind the whole front batch node.
  bgStreet_ = tarmac ? addSprite(fgNode_, frameName, 3) : addSprite(middleNode_, frameName, -2);
  if (!bgStreet_) return;
  // With a bottom-left anchor, the position is the sprite's bottom-left corner.
  bgStreet_->setAnchorPoint({0, 0});
  bgStreet_->setPosition(0, y);
  if (!tarmac) return;
  // Tarmac runs on in a second tile beyond the right edge.
  bgStreet2_ = addSprite(fgNode_, frameName, 3);
  if (!bgStreet2_) return;
  bgStreet2_->setAnchorPoint({0, 0});
  // The second tile starts at the window's right edge.
  bgStreet2_->setPosition(_windowSize.width, y);
}

float RotationParallax::getStreetHeight() const {
  const float front = street_ ? street_->boundingBox().size.height : 0;
  const float back = bgStreet_ ? bgStreet_->boundingBox().size.height : 0;
  // A front strip of 200 and a back street of 100 give 255.
  return back > 0 ? 0.85f * (front + back) : front;
}

// --- Pieces ---

std::shared_ptr<engine::Sprite> RotationParallax::makePiece(PieceTag tag, const std::string& frameName, float y,
                                                            float anchorY, int z) {
  os::Random& random = os::Random::instance();
  // The low two bits pick a scale of 1, 0.9, 0.8 or 0.7.
  const float scale = 1 - static_cast<float>(random.next32() & 3) / 10;
  // The starting angle is a multiple of 5 from -50 to 45 degrees.
  const float rotation = static_cast<float>((static_cast<int>(random.next32() % 20) - 10) * 5);
  auto piece = addSprite(bgNode_, frameName, z);
  if (!piece) return nullptr;
  piece->setTag(tag);
  piece->setScale(scale);
  piece->setPosition(_windowSize.width / 2, y);
  piece->setRotation(rotation);
  // Far below the piece: turning moves it along the wheel's rim, at one distance for every piece of its kind.
  piece->setAnchorPoint({0.5f, anchorY / scale});
  // Only pieces kept here are turned by update.
  sprites_.push_back(piece);
  return piece;
}

void RotationParallax::makeTree() {
  // Each kind stands on a wheel centred a fixed distance below the street height.
  makePiece(PieceSmallIsland, "bg-smallisland", getStreetHeight() - 450 * _ipadRatio, -11, -5);
}

void RotationParallax::makeHouses() { makePiece(PieceCity, "bg-city", getStreetHeight() - 620 * _ipadRatio, -10, -4); }

void RotationParallax::makeSmallHouses() {
  makePiece(PiecePyramids, "bg-pyramids", getStreetHeight() - 640 * _ipadRatio, -10, -4);
}

void RotationParallax::makeGreek() { makePiece(PieceGreek, "bg-greek", getStreetHeight() - 495 * _ipadRatio, -10, -5); }

void RotationParallax::makeCloudsWithColor(engine::Color3B color) {
  os::Random& random = os::Random::instance();
  const char* frame = (random.next32() & 1) ? "MainMenu_WhiteCloud2" : "MainMenu_WhiteCloud1";
  // Clouds' wheel centres lie between -50 and 69 times r, independent of the street.
  const float y = static_cast<float>(static_cast<int>(random.next32() % 120) - 50) * _ipadRatio;
  const PieceTag tag = (random.next32() & 1) ? PieceCloud : PieceCloudTurningBack;
  // The colour is set only when a cloud is made.
  if (auto cloud = makePiece(tag, frame, y, -4, -9)) cloud->setColor(color);
}

void RotationParallax::drawSmallIslands(int count) {
  for (int i = 0; i < count; ++i) makeTree();
}
void RotationParallax::drawIslands(int count) {
  for (int i = 0; i < count; ++i) makeHouses();
}
void RotationParallax::drawPyramids(int count) {
  for (int i = 0; i < count; ++i) makeSmallHouses();
}
void RotationParallax::drawGreek(int count) {
  for (int i = 0; i < count; ++i) makeGreek();
}

void RotationParallax::rotateSmallIslands(bool smallIslands, bool islands, bool pyramids, bool clouds, bool greek) {
  // The flags keep their own names: trees are small islands, houses are islands, and small houses
  // are pyramids.
  rotateTrees_ = smallIslands;
  rotateHouses_ = islands;
  rotateSmallHouses_ = pyramids;
  rotateClouds_ = clouds;
  rotateGreek_ = greek;
}

// --- Turning ---

bool RotationParallax::turns(int tag) const {
  switch (tag) {
    case PieceSmallIsland:
      return rotateTrees_;
    case PieceCity:
      return rotateHouses_;
    case PiecePyramids:
      return rotateSmallHouses_;
    case PieceGreek:
      return rotateGreek_;
    // Both cloud tags, and any other tag, follow the cloud flag.
    default:
      return rotateClouds_;
  }
}

void RotationParallax::update(float dt) {
  os::Random& random = os::Random::instance();
  for (const auto& piece : sprites_) {
    const int tag = piece->tag();
    float turn = 0;
    if (turns(tag)) {
      if (tag == PieceCloudTurningBack) {
        // Clouds turn at a fixed 0.5 degrees per second in their own direction, whatever
        // rotationSpeed_ is.
        turn = -dt * kCloudTurn;
      } else if (tag == PieceCloud) {
        turn = dt * kCloudTurn;
      } else {
        // The other pieces turn the negative way: at the default speed of 0.5 that is -0.25
        // degrees per second.
        turn = dt * (-0.5f * rotationSpeed_);
      }
    }
    float rotation = piece->rotation() + turn;
    // A piece leaving on one side comes back a little beyond the other, which it then turns in from; wrapping only
    // in the direction of travel keeps it from flicking back at once.
    if (turn < 0 && rotation < -kWrapAngle) {
      // A piece leaving past -50 comes back at 50 to 59 degrees.
      rotation = kWrapAngle + static_cast<float>(random.next32() % 10);
    } else if (turn > 0 && rotation > kWrapAngle) {
      // A piece leaving past 50 comes back at -50 to -59 degrees. A piece that does not turn keeps
      // its starting angle and never wraps.
      rotation = -kWrapAngle - static_cast<float>(random.next32() % 10);
    }
    piece->setRotation(rotation);
  }
}

}  // namespace framework::widgets
