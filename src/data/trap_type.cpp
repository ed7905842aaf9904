#include "data/trap_type.h"

#include "data/achievement_tracker.h"
#include "data/trap_sprite.h"
#include "engine/sprite_frame_cache.h"
#include "os/random.h"

namespace data {

namespace {

// Uniform in [base - spread/2, base + spread/2): the half spread is taken off in single precision, the drawn part
// added in double precision, and the sum stored as a float.
float drawWithin(float base, float spread, double uniform) {
  return static_cast<float>(static_cast<double>(base - spread * 0.5f) + static_cast<double>(spread) * uniform);
}

}  // namespace

std::shared_ptr<TrapSprite> TrapType::createSprite(bool sequenceFrame) {
  auto sprite = std::make_shared<TrapSprite>();
  const std::string& frameName = sequenceFrame && !sequenceImage.empty() ? sequenceImage : image;
  if (auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(frameName)) sprite->setDisplayFrame(frame);
  sprite->type = weak_from_this();

  auto& random = os::Random::instance();
  sprite->speedX = drawWithin(speedX, speedXVariance, random.uniform());
  sprite->speedY = drawWithin(speedY, speedYVariance, random.uniform());
  sprite->rotSpeed = drawWithin(rotSpeed, rotSpeedVariance, random.uniform());
  sprite->shootingAngle = drawWithin(angle, angleVariance, random.uniform());
  sprite->gravity = gravity;
  sprite->horizontalGravity = horizontalGravity;

  sprite->timeToDeflection = 100;
  sprite->active = true;
  sprite->rotateByDirection = directionalRotation;
  sprite->deadly = deadly;
  return sprite;
}

void TrapType::setAchievementTrack(std::shared_ptr<AchievementTracker> tracker) {
  if (!tracker) return;
  tracker->assignTrackedType(weak_from_this());
  achievementTrackers.push_back(std::move(tracker));
}

}  // namespace data
