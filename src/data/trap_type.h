#pragma once
// A kind of trap or collectible item from the game data. Speeds are in points per second for the phone; the
// shooting step scales them by the device ratio.
#include <memory>
#include <string>
#include <vector>

namespace data {

class AchievementTracker;
class TrapSprite;

// What a collected trap kind does.
enum CollectibleType : int {
  CollectibleTypeScroll = 1,
  CollectibleTypeOverdrive = 2,
  CollectibleTypeRiceBall = 3,
};

class TrapType : public std::enable_shared_from_this<TrapType> {
 public:
  std::string name;            // scripted shots name their kind by it; "Droplet" is the pond splash's droplet
  std::string image;           // sprite-frame name of the flying sprite
  std::string sequenceImage;   // frame used instead when shot by the sequence shooter
  std::string audio;           // sound type of the deflect and collect effects
  std::string getEffect;       // frame of the effect shown when collected
  std::string followParticle;  // frame of the trail particles; empty: no trail
  std::vector<std::shared_ptr<AchievementTracker>> achievementTrackers;
  int scoreValue = 0;  // bonus points when collected
  float speedX = 0;
  float speedY = 0;
  float speedXVariance = 0;  // full spread of speedX
  float speedYVariance = 0;
  float gravity = 0;            // vertical speed lost per second
  float horizontalGravity = 0;  // horizontal speed lost per second
  float rotSpeed = 0;           // degrees per second
  float rotSpeedVariance = 0;
  float angle = 0;  // shooting angle in degrees
  float angleVariance = 0;
  float heightMin = -999999;  // band of spawn heights this kind may be given to
  float heightMax = 999999;
  bool deadly = true;  // kills when it reaches the ninja from behind
  bool directionalRotation = false;
  bool flipImage = false;
  bool canHitStanding = true;
  float enterTime = 0;
  int difficulty = 1;   // joins the shooters once the difficulty reaches it; negative: never
  float chance = 1.0f;  // weight in a shooter's random pick
  bool collectible = false;
  int collectibleType = 0;  // CollectibleType of a pick-up

  // A new sprite of this kind showing `image` (or `sequenceImage` for the sequence shooter, when set), with its speeds,
  // spin and shooting angle each drawn uniformly within base - spread/2 .. base + spread/2 through the shared random
  // source, in the order speedX, speedY, rotSpeed, angle. A frame name the sprite-frame cache lacks leaves the sprite
  // without a frame.
  std::shared_ptr<TrapSprite> createSprite(bool sequenceFrame = false);

  // Appends the tracker and makes this kind its tracked type.
  void setAchievementTrack(std::shared_ptr<AchievementTracker> tracker);
};

}  // namespace data
