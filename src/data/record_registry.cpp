/*
 * Builds the property table of each record type of the game data and finds a type by its exact
 * name. Each table lives in a function-local static, which is built on the first call and then
 * kept. A table that nests another type calls that type's function while it is built. Building
 * TrapSequence therefore first builds SequenceTrap, then TrapType, then AchievementTracker. Each
 * row pairs the lower-case tag the loader matches with a field or a set operation, and with the
 * conversion that turns the tag's text into the value.
 */
#include "data/record_registry.h"

#include <array>

#include "audio/sound_effect.h"
#include "data/achievement.h"
#include "data/achievement_tracker.h"
#include "data/medal.h"
#include "data/ninja_tip.h"
#include "data/rank.h"
#include "data/trap_sequence.h"
#include "data/trap_type.h"

namespace data {

// The lists "achievementtrackers" and "sequence" would replace typed lists with plain names; the tags are known,
// so the data gives trackers and shots as nested elements, and never sets these.

namespace {

const RecordClass& achievementTrackerClass() {
  static const RecordClass recordClass =
      RecordClass::make<AchievementTracker>("AchievementTracker", [](PropertyTable<AchievementTracker>& t) {
        // combo and lover go through set operations taking the converted bool; onerun is assigned
        // straight to a field.
        t.text("achievementid", &AchievementTracker::achievementId)
            .integer("amount", &AchievementTracker::amount)
            .integer("count", &AchievementTracker::count)
            .flag("combo", &AchievementTracker::setCombo)
            .flag("lover", &AchievementTracker::setLover)
            .flag("onerun", &AchievementTracker::oneRun);
      });
  return recordClass;
}

const RecordClass& trapTypeClass() {
  static const RecordClass recordClass = RecordClass::make<TrapType>("TrapType", [](PropertyTable<TrapType>& t) {
    // Each "achievementtrack" child element hands a new, still empty AchievementTracker to
    // setAchievementTrack, whose table is built first.
    t.text("name", &TrapType::name)
        .text("image", &TrapType::image)
        .text("sequenceimage", &TrapType::sequenceImage)
        .text("audio", &TrapType::audio)
        .text("geteffect", &TrapType::getEffect)
        .text("followparticle", &TrapType::followParticle)
        .decimal("speedx", &TrapType::speedX)
        .decimal("speedy", &TrapType::speedY)
        .decimal("speedxvariance", &TrapType::speedXVariance)
        .decimal("speedyvariance", &TrapType::speedYVariance)
        .decimal("gravity", &TrapType::gravity)
        .decimal("horizontalgravity", &TrapType::horizontalGravity)
        .decimal("rotspeed", &TrapType::rotSpeed)
        .decimal("rotspeedvariance", &TrapType::rotSpeedVariance)
        .decimal("angle", &TrapType::angle)
        .decimal("anglevariance", &TrapType::angleVariance)
        .decimal("heightmin", &TrapType::heightMin)
        .decimal("heightmax", &TrapType::heightMax)
        .decimal("entertime", &TrapType::enterTime)
        .decimal("chance", &TrapType::chance)
        .integer("scorevalue", &TrapType::scoreValue)
        .integer("difficulty", &TrapType::difficulty)
        .integer("collectibletype", &TrapType::collectibleType)
        .flag("deadly", &TrapType::deadly)
        .flag("directionalrotation", &TrapType::directionalRotation)
        .flag("flipimage", &TrapType::flipImage)
        .flag("canhitstanding", &TrapType::canHitStanding)
        .flag("collectible", &TrapType::collectible)
        .record("achievementtrack", achievementTrackerClass(), &TrapType::setAchievementTrack)
        .ignored("achievementtrackers");
  });
  return recordClass;
}

const RecordClass& sequenceTrapClass() {
  static const RecordClass recordClass =
      RecordClass::make<SequenceTrap>("SequenceTrap", [](PropertyTable<SequenceTrap>& t) {
        // The direction word goes through directionFromString. A result of 0 marks the text as not
        // clean, but that value is still stored in direction.
        t.decimal("time", &SequenceTrap::time)
            .decimal("y", &SequenceTrap::y)
            .word("direction", &SequenceTrap::direction, &SequenceTrap::directionFromString)
            .text("type", &SequenceTrap::type)
            .record("traptype", trapTypeClass(), &SequenceTrap::setTrapType);
      });
  return recordClass;
}

const RecordClass& trapSequenceClass() {
  static const RecordClass recordClass =
      RecordClass::make<TrapSequence>("TrapSequence", [](PropertyTable<TrapSequence>& t) {
        // "area" passes its raw text to setArea. Each "trap" child element hands a new, empty
        // SequenceTrap to setTrap.
        t.text("name", &TrapSequence::name)
            .text("audio", &TrapSequence::audio)
            .text("area", &TrapSequence::setArea)
            .decimal("springareabottom", &TrapSequence::springAreaBottom)
            .decimal("springareatop", &TrapSequence::springAreaTop)
            .decimal("mintime", &TrapSequence::minTime)
            .decimal("shootingareatop", &TrapSequence::shootingAreaTop)
            .decimal("shootingareabottom", &TrapSequence::shootingAreaBottom)
            .integer("minjumpsleft", &TrapSequence::minJumpsLeft)
            .integer("maxjumpsleft", &TrapSequence::maxJumpsLeft)
            .integer("difficulty", &TrapSequence::difficulty)
            .integer("minscore", &TrapSequence::minScore)
            .flag("relativeposition", &TrapSequence::relativePosition)
            .flag("waitforclear", &TrapSequence::waitForClear)
            .record("trap", sequenceTrapClass(), &TrapSequence::setTrap)
            .ignored("sequence");
      });
  return recordClass;
}

const RecordClass& medalClass() {
  static const RecordClass recordClass = RecordClass::make<Medal>("Medal", [](PropertyTable<Medal>& t) {
    // The caption colour comes only from "color" through setColor. "textcolor" is accepted but
    // never set, so textColor keeps its default unless "color" appears.
    t.text("file", &Medal::file)
        .text("name", &Medal::name)
        .text("appearanimation", &Medal::appearAnimation)
        .text("loopanimation", &Medal::loopAnimation)
        .text("achievementid", &Medal::achievementID)
        .text("color", &Medal::setColor)
        .integer("score", &Medal::score)
        .integer("scoremultiplier", &Medal::scoreMultiplier)
        .ignored("textcolor");
  });
  return recordClass;
}

const RecordClass& rankClass() {
  static const RecordClass recordClass = RecordClass::make<Rank>("Rank", [](PropertyTable<Rank>& t) {
    t.integer("combolength", &Rank::comboLength).text("name", &Rank::name).text("achievement", &Rank::achievement);
  });
  return recordClass;
}

const RecordClass& ninjaTipClass() {
  static const RecordClass recordClass =
      RecordClass::make<NinjaTip>("NinjaTip", [](PropertyTable<NinjaTip>& t) { t.text("text", &NinjaTip::text); });
  return recordClass;
}

const RecordClass& achievementClass() {
  static const RecordClass recordClass =
      RecordClass::make<Achievement>("Achievement", [](PropertyTable<Achievement>& t) {
        // "type" goes through typeFromString, where a result of 0 marks the text not clean;
        // "rewards" keeps each comma-separated piece untrimmed and reports blanks around pieces as
        // not clean.
        t.text("identifier", &Achievement::identifier)
            .text("name", &Achievement::name)
            .text("predescription", &Achievement::preDescription)
            .text("postdescription", &Achievement::postDescription)
            .word("type", &Achievement::type, &Achievement::typeFromString)
            .integer("value", &Achievement::value)
            .integer("requirement", &Achievement::requirement)
            .integer("pointvalue", &Achievement::pointValue)
            .flag("achieved", &Achievement::achieved)
            .flag("shown", &Achievement::shown)
            .list("rewards", &Achievement::rewards);
      });
  return recordClass;
}

const RecordClass& soundEffectClass() {
  static const RecordClass recordClass =
      RecordClass::make<audio::SoundEffect>("SoundEffect", [](PropertyTable<audio::SoundEffect>& t) {
        // Every member here is a set operation of SoundEffect, so each converted value is passed
        // to it rather than assigned to a field.
        t.text("filename", &audio::SoundEffect::setFileName)
            .text("effect", &audio::SoundEffect::setEffect)
            .text("type", &audio::SoundEffect::setType)
            .text("key", &audio::SoundEffect::setKey)
            .decimal("gain", &audio::SoundEffect::setGain)
            .decimal("modulation", &audio::SoundEffect::setModulation)
            .decimal("pitch", &audio::SoundEffect::setPitch)
            .integer("pitchmode", &audio::SoundEffect::setPitchMode)
            .integer("variations", &audio::SoundEffect::setVariations)
            .flag("loops", &audio::SoundEffect::setLoops)
            .list("effectnames", &audio::SoundEffect::setEffectNames);
      });
  return recordClass;
}

}  // namespace

const RecordClass* recordClassNamed(std::string_view name) {
  // Filling this array on its first use calls every accessor, so all nine tables, nested ones
  // included, are built here. The nine names all differ, so order does not change which entry
  // matches.
  static const std::array<const RecordClass*, 9> classes{
      &trapTypeClass(),    &trapSequenceClass(),       &medalClass(),
      &rankClass(),        &ninjaTipClass(),           &achievementClass(),
      &soundEffectClass(), &achievementTrackerClass(), &sequenceTrapClass(),
  };
  // A linear scan with exact, case-sensitive comparison; "medal" or an unknown name gives null.
  for (const RecordClass* recordClass : classes) {
    if (recordClass->name() == name) return recordClass;
  }
  return nullptr;
}

}  // namespace data
