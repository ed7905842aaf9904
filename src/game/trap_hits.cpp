// Every active trap in flight meets two boxes around the ninja each frame of a run: the deflect box in front of
// him and the death box on his body. Deflected and collected traps go on 0.05 s later.
#include "audio/audio_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"

namespace game {

namespace {

// A box's horizontal span for the facing: the boxes are given for a ninja facing left, around the screen
// centre c, and mirrored when he faces right.
struct Span {
  // Screen x of the box's left and right edges; left is never above right while the box width is
  // not negative.
  float left, right;
};

// With c = 160, origin.x = -40 and width 30, facing left gives {120, 150}; facing right mirrors
// that about c to {170, 200}.
Span spanOf(const engine::Rect& box, float c, bool facingRight) {
  if (facingRight) return {c - box.origin.x - box.size.width, c - box.origin.x};
  return {c + box.origin.x, c + box.origin.x + box.size.width};
}

}  // namespace

// x0 is the trap's x from before this frame's move, so the tests below see whether an edge crossed
// a box during the frame, even when a fast trap skips past it in one step.
void NinjaGame::hitTest(const std::shared_ptr<data::TrapSprite>& trap, float x0) {
  data::TrapSprite& t = *trap;
  const float Y = _ninjaNode->position().y;
  const float y = t.position().y;
  const float deflectTop = Y + _hitBoxDeflect.origin.y + _hitBoxDeflect.size.height;
  // Nothing is tested below the ninja's y, above the deflect box's top, or once the run has left
  // the playing state.
  if (y < Y || y > deflectTop || _state != GameStatePlaying) return;

  const bool facingRight = _ninjaDirection == data::DirectionRight;
  const bool facingLeft = _ninjaDirection == data::DirectionLeft;
  const float c = _windowSize.width * 0.5f;
  const Span D = spanOf(_hitBoxDeflect, c, facingRight);
  const Span K = spanOf(_hitBoxDeath, c, facingRight);
  const bool inDeflectBand = Y + _hitBoxDeflect.origin.y <= y && y <= deflectTop;
  const bool inDeathBand = Y + _hitBoxDeath.origin.y <= y && y <= Y + _hitBoxDeath.origin.y + _hitBoxDeath.size.height;

  // The trap's edges now and before this frame's move.
  const float w = t.contentSize().width;
  const float ax = t.anchorPoint().x;
  const float x = t.position().x;
  // For w = 40, anchor 0.5 and x = 100, L = 80 and R = 120.
  const float L = x - w * ax, R = x + w * (1 - ax);
  const float L0 = x0 - w * ax, R0 = x0 + w * (1 - ax);

  auto kind = t.type.lock();
  const bool collectible = kind && kind->collectible;
  // The branches are tried in order and at most one acts per frame, so a deflection wins over
  // death when both boxes are crossed.
  if (!collectible && t.speedX < 0) {
    if (inDeflectBand && facingRight && L0 > D.left && L < D.right) deflectTrap(trap);
    else if (t.deadly && inDeathBand && facingLeft && L0 > K.left && L < K.right) hitByTrap(t);
    else if (inDeflectBand && facingLeft && R0 > D.left && R < D.right) deflectTrap(trap);
  } else if (!collectible) {
    // A trap with zero horizontal speed is tested here, as if moving right.
    if (inDeflectBand && facingLeft && R > D.left && R0 < D.right) deflectTrap(trap);
    else if (t.deadly && inDeathBand && facingRight && R > K.left && R0 < K.right) hitByTrap(t);
    else if (inDeflectBand && facingRight && L > D.left && L0 < D.right) deflectTrap(trap);
  } else if (inDeflectBand && ((R > D.left && R0 < D.right) || (L > D.left && L0 < D.right))) {
    collectItem(t);
  }
}

void NinjaGame::deflectTrap(const std::shared_ptr<data::TrapSprite>& trap) {
  data::TrapSprite& t = *trap;
  auto kind = t.type.lock();
  // Nothing happens here, and the trap stays active, so it is tested again next frame.
  if (_ninjaState == NinjaStateStanding && kind && !kind->canHitStanding) return;

  t.active = false;
  // The flight change comes later, when deflectionCountdown brings this timer to zero.
  t.timeToDeflection = _trapDeflectionTime;
  t.deflectDirection = _ninjaDirection;
  // None becomes the current facing; a different facing turns it to Both, which then stays.
  if (_comboDirection == data::DirectionNone) _comboDirection = _ninjaDirection;
  else if (_comboDirection != _ninjaDirection) _comboDirection = data::DirectionBoth;

  // The trap joins the deflect sequence only while jumping, standing (which also restarts the 0.4
  // s combo timer) or in overdrive; every deflection joins the combo.
  if (_jumpCounter > 0) {
    addToDeflectSequence(trap);
  } else if (_ninjaState == NinjaStateStanding) {
    _comboStartTimer = 0.4f;
    addToDeflectSequence(trap);
  } else if (_overdriveModeOn) {
    addToDeflectSequence(trap);
  }
  addToCombo(trap);

  if (kind) {
    for (const auto& tracker : kind->achievementTrackers) {
      // Trackers that are both oneRun and lover are skipped in this loop.
      if (tracker->oneRun && tracker->lover()) continue;
      tracking_->increaseAchievementIdentifier(tracker->achievementId, tracker->amount);
      queueUnlockedAchievements({tracker->achievementId});
    }
  }
  // A lover tracker counts an unbroken series of deflections of its own kind.
  for (const auto& tracker : _loverAchievementTrackers) {
    // Matching is by TrapType object. Deflecting A, A, A, then B gives an A tracker counts 1, 2,
    // 3, then 0.
    if (tracker->trackedType() != kind) {
      tracker->count = 0;
    } else {
      tracker->count += 1;
      tracking_->reportAchievementIdentifier(tracker->achievementId, tracker->count);
      queueUnlockedAchievements({tracker->achievementId});
    }
  }

  // The n-th deflection of a sequence scores n points.
  addScore(_deflectSequence.empty() ? 1 : static_cast<int>(_deflectSequence.size()));

  if (_ninjaAnimation) _ninjaAnimation->setAnimation(0, "hit2", false);
  _hitAnimationCounter = 0.566f;

  // A child of the ninja node, so it is mirrored with his facing.
  if (auto swoosh = engine::Sprite::createWithSpriteFrameName("swoosh")) {
    // Anchored at its bottom centre, it stays invisible for 0.1 s, shows fully, fades out over 0.3
    // s, then removes itself.
    swoosh->setOpacity(0);
    swoosh->setAnchorPoint({0.5f, 0});
    swoosh->setPosition(-12 * _ipadRatio, 12 * _ipadRatio);
    _ninjaNode->addChild(swoosh);
    swoosh->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::FadeTo::create(0, 255),
                                                engine::EaseOut::create(engine::FadeTo::create(0.3f, 0), 2),
                                                callRemoveNodeFromParent()}));
  }
  audio::AudioManager::instance().playAudioEffect("whoosh", "sword");
}

// speedX is left as it was, so the trap keeps its horizontal travel while it bounces.
void NinjaGame::hitByTrap(data::TrapSprite& t) {
  const float r = _ipadRatio;
  // The trap bounces up and away.
  t.rotSpeed = r * (t.speedX < 0 ? -350 : 350);
  t.speedY = 150 * r;
  t.gravity = 225 * r;
  t.horizontalGravity = 0;
  // Inactive, the trap gets no more hit tests.
  t.active = false;

  _state = GameStateLost;
  _ninjaState = NinjaStateFalling;
  if (_ninjaAnimation) {
    // The first pose of the fall shows during the hit stop.
    _ninjaAnimation->setAnimation(0, "fail2", true);
    // Updating by zero applies the first pose at once, before pauseFor holds the scene.
    _ninjaAnimation->update(0);
  }
  audio::AudioManager::instance().playAudioEffect("death", "normal");
  pauseFor(0.6f);

  // Starts pure red and goes back to white over 1 s.
  t.setColor({255, 0, 0});
  t.runAction(engine::TintTo::create(1.0f, engine::Color3B::white()));
  fadingEffect("hurteffect", t.position(), 1.0f);
}

// The short countdown hands the collectible to deflectionCountdown, which removes it and applies
// its effect.
void NinjaGame::collectItem(data::TrapSprite& t) {
  t.active = false;
  t.timeToDeflection = 0.05f;
}

// Three states: at 10 or above the timer is idle, above zero it counts down, and at zero or below
// it acts once.
void NinjaGame::deflectionCountdown(data::TrapSprite& t, float dt) {
  if (t.timeToDeflection >= 10) return;
  if (t.timeToDeflection > 0) {
    t.timeToDeflection -= dt;
    return;
  }
  const float r = _ipadRatio;
  auto kind = t.type.lock();
  if (!kind || !kind->collectible) {
    // Flies off on the side the ninja faced.
    const bool left = t.deflectDirection == data::DirectionLeft;
    // Speed and spin take opposite signs: leftward flight spins with a positive rotation speed.
    t.speedX = r * (left ? -175 : 175);
    t.rotSpeed = r * (left ? 350 : -350);
    t.speedY = 100 * r;
    t.gravity = 225 * r;
    t.horizontalGravity = 0;
    if (kind) audio::AudioManager::instance().playAudioEffect("deflect", kind->audio);
    deflectAnimationForTrap(t);
    // Parking the timer at 100 puts it in the idle state, so the fly-off is applied only once.
    t.timeToDeflection = 100;
    return;
  }
  // updateTraps checks removeMe right after this call, so the collectible leaves the list in this
  // same frame.
  t.removeMe = true;
  audio::AudioManager::instance().playAudioEffect("collect", kind->audio);
  if (!kind->getEffect.empty()) fadingEffect(kind->getEffect, t.position(), 1.25f);
  activateCollectible(*kind);
}

void NinjaGame::deflectAnimationForTrap(const data::TrapSprite& t) {
  const float rotation = static_cast<float>(360 * randomUniform());
  auto hit = nodes::SkeletonAnimationNode::skeletonWithFile("Animations/Hit01.json", 0.25f);
  if (!hit) return;
  hit->setAnimation(0, "animation", false);
  // The layer, as delegate, gets this effect's animation events.
  hit->setDelegate(std::static_pointer_cast<NinjaGame>(shared_from_this()));
  hit->setRotation(rotation);
  hit->setPosition(t.position());
  _gameParallax->addChild(hit);
}

// The effect sits behind other children at z -1; its spin and its fade both end at 0.6 s, when it
// removes itself.
void NinjaGame::fadingEffect(const std::string& frame, engine::Vec2 position, float scale) {
  auto effect = engine::Sprite::createWithSpriteFrameName(frame);
  if (!effect) return;
  effect->setPosition(position);
  effect->setScale(scale);
  _gameParallax->addChild(effect, -1);
  effect->runAction(engine::RotateBy::create(0.6f, 200));
  effect->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                              engine::EaseOut::create(engine::FadeTo::create(0.4f, 0), 2),
                                              callRemoveNodeFromParent()}));
}

}  // namespace game
