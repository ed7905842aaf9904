/*
 * Checks, case by case, which of eight device classes a GuiManager built from an idiom flag and a
 * screen size reports, and how its ratios and touch-reset flag respond to the setters.
 */
#include "device/gui_manager.h"

#include <gtest/gtest.h>

TEST(GuiManager, DeviceClassesPerScreen) {
  struct Case {
    const char* device;
    bool ipad;
    device::GuiManager::Size size;
    bool expected[8];  // classes 0..7
  } cases[] = {
      //                                  0      1      2      3      4      5      6      7
      {"320x480 phone", false, {320, 480}, {false, true, true, false, false, false, true, true}},
      {"320x568 phone", false, {320, 568}, {false, true, false, true, false, true, false, true}},
      {"768x1024 tablet", true, {768, 1024}, {false, false, false, false, true, true, true, true}},
      // The longer side decides, whatever the orientation.
      {"480x320 landscape phone", false, {480, 320}, {false, true, true, false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    device::GuiManager gui(c.ipad, c.size);
    for (int type = 0; type < 8; ++type)
      EXPECT_EQ(gui.deviceType(device::DeviceType(type)), c.expected[type]) << c.device << " class " << type;
    // Values outside 0..7 report false for every screen in the table.
    for (int outside : {-1, 8, 100}) EXPECT_FALSE(gui.deviceType(device::DeviceType(outside))) << c.device;
  }
}

TEST(GuiManager, RatiosFollowTheIdiomAndTheRetinaValue) {
  device::GuiManager tablet(true, {768, 1024});
  EXPECT_FLOAT_EQ(tablet.ipadRatio(), 2.0f);
  EXPECT_FALSE(tablet.retina());
  // Until setRetinaValue is called, retinaRatio reads 0. After it, the tablet set true reads 2 and
  // the phone set false reads 1.
  EXPECT_FLOAT_EQ(tablet.retinaRatio(), 0.0f);
  tablet.setRetinaValue(true);
  EXPECT_FLOAT_EQ(tablet.ipadRatio(), 2.0f);
  EXPECT_FLOAT_EQ(tablet.retinaRatio(), 2.0f);
  device::GuiManager phone(false, {320, 480});
  // ipadRatio follows the idiom flag alone: 2 for the tablet before and after its retina value is
  // set, and 1 for the phone.
  EXPECT_FLOAT_EQ(phone.ipadRatio(), 1.0f);
  phone.setRetinaValue(false);
  EXPECT_FLOAT_EQ(phone.retinaRatio(), 1.0f);
  EXPECT_TRUE(phone.touchesReset());
  phone.setTouchesReset(false);
  EXPECT_FALSE(phone.touchesReset());
}
