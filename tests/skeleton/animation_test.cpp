/*
 * Checks curve easing, timeline sampling, event firing, skin and attachment switching, and
 * behaviour on a damaged file for the skeleton animation code. Most tests load the figure.json
 * fixture through skeleton_fixtures and build a Skeleton from the shared data. They then call
 * Animation::apply with the previous time, the current time, a loop flag and an optional event
 * list, and read back bone, slot and draw-order state. Pose collects the values a timeline can
 * change so a table of cases can compare them field by field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "os/files.h"
#include "skeleton/curve.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "skeleton_fixtures.h"

using namespace skeleton;

// Stepped holds 0 until the fraction reaches exactly 1. The ease-in bezier maps the middle
// fraction 0.5 to about 0.31536. y controls of 2 let the result pass 1. Control x values of -3 and
// 5 are expected to be clamped, which gives 0.5 at 0.5.
TEST(Curve, EasesLinearSteppedAndBezier) {
  const struct Case {
    const char* name;
    Curve curve;
    float fraction, expected;
  } cases[] = {
      {"linear", Curve::linear(), 0.3f, 0.3f},
      {"stepped before the next key", Curve::stepped(), 0.99f, 0},
      {"stepped at the next key", Curve::stepped(), 1, 1},
      {"ease-in middle", Curve::bezier(0.42f, 0, 1, 1), 0.5f, 0.31536f},
      {"ease-in end", Curve::bezier(0.42f, 0, 1, 1), 1, 1},
      {"overshooting y", Curve::bezier(0, 2, 1, 2), 0.5f, 1.625f},
      {"control x clamped", Curve::bezier(-3, 0, 5, 1), 0.5f, 0.5f},
  };
  // One tolerance of 1e-4 covers the bezier solver's approximation for every case.
  for (const Case& c : cases) EXPECT_NEAR(c.curve.ease(c.fraction), c.expected, 1e-4) << c.name;
}

namespace {
// Arm rotation, scale and alpha, body translation, the arm slot's attachment and the draw order:
// the values the wave timelines change.
struct Pose {
  float armRotation, armScaleX, armScaleY, bodyX, bodyY, armAlpha;
  std::string armAttachment;  // empty: none
  std::string drawOrder;      // slot names in drawing order
};

Pose poseOf(Skeleton& figure) {
  std::string order;
  // The separator goes only between names, so the result reads like "body arm hat" with no leading
  // space.
  for (const Slot* slot : figure.drawOrder()) order += (order.empty() ? "" : " ") + slot->data().name;
  const Bone& arm = *figure.findBone("arm");
  const Bone& body = *figure.findBone("body");
  const Slot& armSlot = *figure.findSlot("arm");
  // A slot with no attachment is reported as an empty name, matching the table's "" entries.
  return {arm.rotation,
          arm.scaleX,
          arm.scaleY,
          body.x,
          body.y,
          armSlot.color().a,
          armSlot.attachment() ? armSlot.attachment()->name() : "",
          order};
}
}  // namespace

TEST(Animation, TimelinesPoseTheSkeleton) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  const Animation& wave = *data->findAnimation("wave");
  const struct Case {
    float time;
    bool loop;
    Pose pose;
  } cases[] = {
      {0, false, {-90, 2, 1, 0, 10, 1, "parts/left/arm", "body arm hat"}},
      {0.25f, false, {-67.5f, 2.5f, 0.875f, 0, 10, 0.75f, "parts/left/arm", "body arm hat"}},  // translate is stepped
      {0.5f, false, {-45, 3, 0.75f, 10, 6, 0.5f, "fist", "arm hat body"}},
      {0.8f, false, {-18, 3.6f, 0.6f, 10, 6, 0.2f, "", "arm hat body"}},
      {0.95f, false, {-4.5f, 3.9f, 0.525f, 10, 6, 0.05f, "", "body arm hat"}},
      {3, false, {0, 4, 0.5f, 10, 6, 0, "", "body arm hat"}},                                 // the last keys hold
      {1.25f, true, {-67.5f, 2.5f, 0.875f, 0, 10, 0.75f, "parts/left/arm", "body arm hat"}},  // loops read 0.25
  };
  for (const Case& c : cases) {
    // A fresh Skeleton per case starts every sample from the setup pose, so no earlier case's
    // values leak into the next.
    Skeleton figure(data);
    // A null event list means only the pose is sampled; -1 as the previous time stands before
    // every key.
    wave.apply(figure, -1, c.time, c.loop, nullptr);
    const Pose pose = poseOf(figure);
    EXPECT_NEAR(pose.armRotation, c.pose.armRotation, 1e-3) << c.time;
    EXPECT_NEAR(pose.armScaleX, c.pose.armScaleX, 1e-4) << c.time;
    EXPECT_NEAR(pose.armScaleY, c.pose.armScaleY, 1e-4) << c.time;
    EXPECT_NEAR(pose.bodyX, c.pose.bodyX, 1e-4) << c.time;
    EXPECT_NEAR(pose.bodyY, c.pose.bodyY, 1e-4) << c.time;
    EXPECT_NEAR(pose.armAlpha, c.pose.armAlpha, 1e-4) << c.time;
    EXPECT_EQ(pose.armAttachment, c.pose.armAttachment) << c.time;
    EXPECT_EQ(pose.drawOrder, c.pose.drawOrder) << c.time;
  }
}

TEST(Animation, RotationTurnsTheShortWayAndCurvesShapeTheMotion) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  data->findAnimation("turn")->apply(figure, -1, 0.5f, false, nullptr);
  // From 170 to -170 through 180, not through 0: setup -90 + 180.
  EXPECT_NEAR(std::remainder(figure.findBone("arm")->rotation - 90, 360.0f), 0, 1e-3);
  // The expected x reuses the eased fraction of the ease-in case above: halfway in time is about
  // 31.5% of the 100-unit move from 40.
  EXPECT_NEAR(figure.findBone("arm")->x, 40 + 100 * 0.31536f, 1e-2);
}

// Events fire for keys after the previous time and up to the current one, so each key fires once
// per pass.
TEST(Animation, EventKeysFireOncePerPassIncludingAcrossALoop) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  const Animation& wave = *data->findAnimation("wave");
  std::vector<Event> events;
  wave.apply(figure, -1, 0, true, &events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data->name, "step");
  EXPECT_EQ(events[0].intValue, 1);  // the event's own values where the key gives none
  EXPECT_EQ(events[0].stringValue, "left");
  EXPECT_FLOAT_EQ(events[0].floatValue, 0.5f);

  events.clear();
  // The key at 0 already fired in the previous call, and the lower bound is exclusive, so nothing
  // fires between 0 and 0.4.
  wave.apply(figure, 0, 0.4f, true, &events);
  EXPECT_TRUE(events.empty());
  wave.apply(figure, 0.4f, 0.5f, true, &events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].intValue, 2);
  EXPECT_EQ(events[0].stringValue, "right");

  events.clear();
  wave.apply(figure, 0.9f, 1.1f, true, &events);  // wraps: the key at 0 fires again
  ASSERT_EQ(events.size(), 1u);
  // Only the key at 0 of the new pass fires; nothing lies between 0.9 and the end of the
  // one-second animation.
  EXPECT_FLOAT_EQ(events[0].time, 0);
}

// setSkin swaps only the slots the skin names. An unknown skin returns false and keeps the current
// one. setAttachment returns false for an unknown attachment or slot, and an empty name clears the
// slot.
TEST(Skeleton, SkinsAndAttachmentsByName) {
  auto data = skeleton_fixtures::readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  EXPECT_TRUE(figure.setSkin("winter"));
  EXPECT_EQ(figure.findSlot("arm")->attachment()->name(), "mitten");
  EXPECT_EQ(figure.findSlot("body")->attachment()->name(), "body");  // not in the skin: unchanged
  EXPECT_FALSE(figure.setSkin("summer"));
  EXPECT_EQ(figure.skin(), data->findSkin("winter"));
  // Names missing from the skin come from the default skin.
  EXPECT_TRUE(figure.setAttachment("arm", "fist"));
  EXPECT_EQ(figure.findSlot("arm")->attachment()->name(), "fist");
  EXPECT_TRUE(figure.setAttachment("arm", ""));
  EXPECT_EQ(figure.findSlot("arm")->attachment(), nullptr);
  EXPECT_FALSE(figure.setAttachment("arm", "nothing"));
  EXPECT_FALSE(figure.setAttachment("leg", "fist"));
  figure.setSlotsToSetupPose();
  // Returning to the setup pose resolves the slot's setup attachment name through the active
  // winter skin, which gives mitten and not the default arm.
  EXPECT_EQ(figure.findSlot("arm")->attachment()->name(), "mitten");
}

TEST(Animation, KeysOfADamagedFileNeverSampleOutsideTheirTimeline) {
  // A key time beyond a float makes the animation endless; its quarter times are not numbers (found by fuzzing).
  SkeletonJson reader(std::make_unique<PlainAttachmentLoader>());
  const auto text = os::readFile(ZORPA_FUZZ_REGRESSIONS "/key_time_beyond_float.json");
  ASSERT_TRUE(text);
  const auto data = reader.readSkeletonData(*text);
  ASSERT_TRUE(data) << reader.error();
  const Animation* spin = data->findAnimation("spin");
  ASSERT_TRUE(spin);
  Skeleton figure(data);
  const float spinnerSetup = figure.findBone("spinner")->rotation;
  // Each odd time is applied both looped and unlooped; these calls only have to return without
  // reading past either end of the key arrays.
  for (float time : {std::nanf(""), -1.0f, 5.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
    spin->apply(figure, -1, time, true, nullptr);
    spin->apply(figure, -1, time, false, nullptr);
  }
  // Time 5 falls between the first key and one whose time exceeds a float, so the sample stays at
  // the first key and leaves the setup rotation.
  spin->apply(figure, -1, 5, false, nullptr);
  EXPECT_NEAR(figure.findBone("spinner")->rotation, spinnerSetup, 1e-3) << "at the first key, its angle 0";
}
