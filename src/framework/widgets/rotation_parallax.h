#pragma once
// A backdrop for menus: a sky (a gradient or a picture), a ground strip in front (grass, sea or street), and
// scenery pieces (small islands, islands with a city, pyramids, Greek ruins, clouds) standing on the rims of large
// wheels below the screen. Each frame the pieces turn slowly around their wheel centres and clouds drift both ways;
// a piece that turns past 50 degrees on one side comes back beyond 50 degrees on the other, so the scenery keeps
// rolling past.
//
// Every piece is a sprite frame of the atlas "allParts", drawn through three sprite batch nodes: the owner
// registers that atlas first, draws the ground before the pieces (they stand on its height), and calls update(dt)
// every frame.
#include <memory>
#include <string>
#include <vector>

#include "device/gui_manager.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace framework::widgets {

class RotationParallax : public engine::Node {
 public:
  // The kinds of piece, as their sprites' tags.
  enum PieceTag {
    PieceSmallIsland = 0,
    PieceCity = 1,
    PiecePyramids = 2,
    PieceCloudTurningBack = 3,  // turns at -0.5 degrees per second
    PieceCloud = 4,             // turns at +0.5 degrees per second
    PieceGreek = 5,
  };

  static std::shared_ptr<RotationParallax> create(const device::GuiManager& device = device::GuiManager::instance());
  explicit RotationParallax(const device::GuiManager& device);

  // The sky: a gradient from skyEndColor at the bottom to skyStartColor at the top (the frame is then unused), or
  // the picture of the frame at the top of the screen; then numberOfClouds + 1 clouds of the colour (none for a
  // negative number).
  void drawSky(const std::string& frameName, bool useGradient, engine::Color4B skyStartColor,
               engine::Color4B skyEndColor, int numberOfClouds, engine::Color3B cloudColor);
  // drawStreet with the first name and then drawBgStreet with the second; an empty name draws nothing.
  void drawStreet(const std::string& streetFrame, const std::string& bgStreetFrame);
  // The front ground strip, centred at (W/2, 330 r); "MainMenu_Grass" lies behind the back street.
  void drawStreet(const std::string& frameName);
  // The front ground strip with its bottom at the height.
  void drawSea(const std::string& frameName, float height);
  // The back street on the front strip: "MainMenu_Tarmac_Straight" as two tiles in front, any other behind.
  void drawBgStreet(const std::string& frameName);
  void drawSmallIslands(int count);
  void drawIslands(int count);
  void drawPyramids(int count);
  void drawGreek(int count);

  // Which kinds of piece turn (all do at first).
  void rotateSmallIslands(bool smallIslands, bool islands, bool pyramids, bool clouds, bool greek);
  // Scenery pieces turn at half this many degrees per second (0.5 at first).
  void setRotationSpeed(float speed) { rotationSpeed_ = speed; }
  float rotationSpeed() const { return rotationSpeed_; }

  // The height the pieces stand on: 0.85 x (front + back street heights) with a back street, else the front's.
  float getStreetHeight() const;

  void update(float dt) override;

  const std::shared_ptr<engine::SpriteBatchNode>& bgNode() const { return bgNode_; }
  const std::shared_ptr<engine::SpriteBatchNode>& middleNode() const { return middleNode_; }
  const std::shared_ptr<engine::SpriteBatchNode>& fgNode() const { return fgNode_; }
  // Every piece and cloud, in creation order.
  const std::vector<std::shared_ptr<engine::Sprite>>& sprites() const { return sprites_; }
  const std::shared_ptr<engine::Sprite>& street() const { return street_; }
  const std::shared_ptr<engine::Sprite>& bgStreet() const { return bgStreet_; }
  const std::shared_ptr<engine::Sprite>& bgStreet2() const { return bgStreet2_; }

  void makeTree();
  void makeHouses();
  void makeSmallHouses();
  void makeGreek();
  void makeCloudsWithColor(engine::Color3B color);

 private:
  // A sprite of the frame added to the batch node at z; null (logged by the frame lookup) when either is missing.
  std::shared_ptr<engine::Sprite> addSprite(const std::shared_ptr<engine::SpriteBatchNode>& batch,
                                            const std::string& frameName, int z);
  // A piece on its wheel: random scale and starting angle, its wheel centre at (W/2, y), `anchorY` of its own
  // heights below it (whatever its scale); null when its frame is missing.
  std::shared_ptr<engine::Sprite> makePiece(PieceTag tag, const std::string& frameName, float y, float anchorY, int z);
  // The front strip centred at height y, or with its bottom there.
  void replaceStreet(const std::string& frameName, float y, bool fromBottom);
  bool turns(int tag) const;

  std::shared_ptr<engine::SpriteBatchNode> bgNode_;
  std::shared_ptr<engine::SpriteBatchNode> middleNode_;
  std::shared_ptr<engine::SpriteBatchNode> fgNode_;
  std::vector<std::shared_ptr<engine::Sprite>> sprites_;
  std::shared_ptr<engine::Sprite> street_;
  std::shared_ptr<engine::Sprite> bgStreet_;
  std::shared_ptr<engine::Sprite> bgStreet2_;
  device::GuiManager::Size _windowSize;
  float _ipadRatio;
  bool rotateTrees_ = true;
  bool rotateHouses_ = true;
  bool rotateSmallHouses_ = true;
  bool rotateClouds_ = true;
  bool rotateGreek_ = true;
  float rotationSpeed_ = 0.5f;
};

}  // namespace framework::widgets
