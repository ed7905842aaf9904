// The record types' own conversions and set operations.
#include <gtest/gtest.h>

#include <memory>

#include "data/achievement.h"
#include "data/achievement_tracker.h"
#include "data/medal.h"
#include "data/trap_sequence.h"
#include "data/trap_type.h"

namespace {

// Non-hex digits in a six-character text read as zero, so zz10z1 gives zz to 0, 10 to 16 and z1 to
// 1. Any other length, or a leading #, gives white.
TEST(Medal, ColorFromHexString) {
  struct Case {
    const char* text;
    engine::Color3B color;
  } cases[] = {
      {"FF8000", {255, 128, 0}}, {"ff8000", {255, 128, 0}},  {"0a0B0c", {10, 11, 12}}, {"#FF8000", {255, 255, 255}},
      {"", {255, 255, 255}},     {"FF800", {255, 255, 255}}, {"GG0000", {0, 0, 0}},    {"zz10z1", {0, 16, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(data::colorFromHexString(c.text), c.color) << c.text;
}

// Each call replaces the colour outright. The three-character abc falls under the length rule and
// gives white.
TEST(Medal, EachColourTextReplacesTheCaptionColour) {
  data::Medal medal;
  EXPECT_EQ(medal.textColor, engine::Color3B::black()) << "a medal without a colour";
  const struct {
    const char* text;
    engine::Color3B color;
  } steps[] = {{"10A0FF", {16, 160, 255}}, {"abc", {255, 255, 255}}, {"00ff00", {0, 255, 0}}};
  for (const auto& step : steps) {
    medal.setColor(step.text);
    EXPECT_EQ(medal.textColor, step.color) << step.text;
  }
}

// The text is split at every '-', and a field changes only when there are exactly two pieces. The
// presets 5 and 6 show when nothing was touched. "-20-80" has three pieces, so it changes nothing.
// "20-" has two, and its empty second piece sets 0.
TEST(TrapSequence, AreaSetsTheSpringAreaOnlyFromTwoPieces) {
  struct Case {
    const char* text;
    float bottom, top;
  } cases[] = {
      {"20-80", 20, 80}, {"20", 5, 6}, {"-20-80", 5, 6}, {"20-", 20, 0}, {"1.5-2.5", 1.5f, 2.5f}, {"a-b", 0, 0},
  };
  for (const auto& c : cases) {
    data::TrapSequence sequence;
    sequence.springAreaBottom = 5;
    sequence.springAreaTop = 6;
    sequence.setArea(c.text);
    EXPECT_EQ(sequence.springAreaBottom, c.bottom) << c.text;
    EXPECT_EQ(sequence.springAreaTop, c.top) << c.text;
  }
}

// A fresh sequence starts with its shooting bottom above its top.
TEST(TrapSequence, Defaults) {
  data::TrapSequence sequence;
  EXPECT_EQ(sequence.maxJumpsLeft, 100);
  EXPECT_EQ(sequence.shootingAreaBottom, 999999.0f);
  EXPECT_EQ(sequence.shootingAreaTop, -999999.0f);
  EXPECT_TRUE(sequence.sequence.empty());
}

// Only the exact lowercase words map to a direction; anything else, including a capital letter,
// gives DirectionNone.
TEST(SequenceTrap, DirectionWords) {
  EXPECT_EQ(data::SequenceTrap::directionFromString("left"), data::DirectionLeft);
  EXPECT_EQ(data::SequenceTrap::directionFromString("right"), data::DirectionRight);
  EXPECT_EQ(data::SequenceTrap::directionFromString("Left"), data::DirectionNone);
  EXPECT_EQ(data::SequenceTrap::directionFromString("both"), data::DirectionNone);
  EXPECT_EQ(data::SequenceTrap::directionFromString(""), data::DirectionNone);
}

// The match is exact, so a change of case or a trailing blank gives AchievementTypeNone.
TEST(Achievement, TypeWordsAreExact) {
  struct Case {
    const char* word;
    data::AchievementType type;
  } cases[] = {
      {"highAir", data::AchievementTypeHighAir},
      {"lefty", data::AchievementTypeLefty},
      {"trapDeflect", data::AchievementTypeTrapDeflect},
      {"comboLength", data::AchievementTypeComboLength},
      {"comboStreak", data::AchievementTypeComboStreak},
      {"overdriveCount", data::AchievementTypeOverdriveCount},
      {"medal", data::AchievementTypeMedal},
      {"avoidTraps", data::AchievementTypeAvoidTraps},
      {"spaceNinja", data::AchievementTypeSpaceNinja},
      {"HighAir", data::AchievementTypeNone},
      {"highAir ", data::AchievementTypeNone},
      {"", data::AchievementTypeNone},
  };
  for (const auto& c : cases) EXPECT_EQ(data::Achievement::typeFromString(c.word), c.type) << c.word;
}

// Setting combo or lover to true also sets oneRun. Setting either to false leaves oneRun as it
// was.
TEST(AchievementTracker, ComboAndLoverAlsoMakeItOneRun) {
  data::AchievementTracker tracker;
  EXPECT_EQ(tracker.amount, 1);
  EXPECT_FALSE(tracker.oneRun);
  tracker.setCombo(false);
  EXPECT_FALSE(tracker.oneRun);
  tracker.setCombo(true);
  EXPECT_TRUE(tracker.combo());
  EXPECT_TRUE(tracker.oneRun);
  // Cleared by hand so that the lover step is seen on its own.
  tracker.oneRun = false;
  tracker.setLover(true);
  EXPECT_TRUE(tracker.lover());
  EXPECT_TRUE(tracker.oneRun);
  tracker.setLover(false);
  EXPECT_TRUE(tracker.oneRun);
}

// Each tracker is appended in call order and gets a back link to the kind.
TEST(TrapType, TrackersAppendInOrderLinkedToTheirKind) {
  auto kind = std::make_shared<data::TrapType>();
  auto first = std::make_shared<data::AchievementTracker>();
  auto second = std::make_shared<data::AchievementTracker>();
  kind->setAchievementTrack(first);
  kind->setAchievementTrack(second);
  ASSERT_EQ(kind->achievementTrackers.size(), 2u);
  EXPECT_EQ(kind->achievementTrackers[0], first);
  EXPECT_EQ(kind->achievementTrackers[1], second);
  EXPECT_EQ(first->trackedType(), kind);
  EXPECT_EQ(second->trackedType(), kind);
  // The link is weak: the tracker does not keep its kind alive.
  kind.reset();
  EXPECT_EQ(first->trackedType(), nullptr);
}

}  // namespace
