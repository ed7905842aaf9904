// The root view's banner placement and the rotation answers.
#include "app/banner_view_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "os/settings.h"
#include "support/log_capture.h"

namespace {

// The view width picks the unit and size: 727 still gets the phone unit at 320 x 50, and 728 gets
// the tablet unit at 728 x 90. The banner's x is half the spare width, so 568 gives (568 − 320) /
// 2 = 124 and 768 gives (768 − 728) / 2 = 20.
TEST(BannerViewController, ChoosesTheAdUnitAndSizeByTheViewWidthAndCentresTheBannerAtTheTop) {
  ::setenv("ZORPA_AD_UNIT_PHONE", "phone-unit", 1);
  ::setenv("ZORPA_AD_UNIT_TABLET", "tablet-unit", 1);
  const struct {
    float viewWidth;
    const char* unit;
    float x, width, height;
  } cases[] = {
      {320, "phone-unit", 0, 320, 50},  {568, "phone-unit", 124, 320, 50}, {727, "phone-unit", 203.5f, 320, 50},
      {728, "tablet-unit", 0, 728, 90}, {768, "tablet-unit", 20, 728, 90},
  };
  for (const auto& c : cases) {
    app::BannerViewController controller(c.viewWidth);
    // No banner exists before viewDidLoad, so a maintainer must not read adView() earlier.
    EXPECT_EQ(controller.adView(), nullptr);
    controller.viewDidLoad();
    const services::BannerView* banner = controller.adView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->adUnitId(), c.unit) << c.viewWidth;
    EXPECT_FLOAT_EQ(banner->x, c.x) << c.viewWidth;
    EXPECT_FLOAT_EQ(banner->y, 0) << c.viewWidth;
    EXPECT_FLOAT_EQ(banner->width, c.width) << c.viewWidth;
    EXPECT_FLOAT_EQ(banner->height, c.height) << c.viewWidth;
    EXPECT_EQ(banner->delegate(), &controller);
  }
  ::unsetenv("ZORPA_AD_UNIT_PHONE");
  ::unsetenv("ZORPA_AD_UNIT_TABLET");
}

// Only the first half of the unit string is searched for, so a line that logs even part of the
// unit fails the test.
TEST(BannerViewController, NoAdArrivesSoTheBannerKeepsItsPlaceAndNeverLogsItsUnit) {
  ::setenv("ZORPA_AD_UNIT_PHONE", "0123456789abcdef0123456789abcdef", 1);
  testing_support::LogCapture log;
  app::BannerViewController controller(320);
  controller.viewDidLoad();
  EXPECT_FLOAT_EQ(controller.adView()->width, 320);
  EXPECT_FLOAT_EQ(controller.adView()->height, 50);
  // An empty log would pass the loop below vacuously, so the controller must log something.
  EXPECT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
  ::unsetenv("ZORPA_AD_UNIT_PHONE");
}

// Centring uses the ad's own content size, not the slot's: 768 with a 468-wide ad gives (768 −
// 468) / 2 = 150.
TEST(BannerViewController, AnArrivedAdIsCentredAtTheTopAtItsOwnSize) {
  const struct {
    float viewWidth;
    services::BannerSize content;
    float x;
  } cases[] = {
      {320, {300, 40}, 10},
      {320, {320, 50}, 0},
      {768, {468, 60}, 150},
      {768, {320, 50}, 224},
  };
  for (const auto& c : cases) {
    app::BannerViewController controller(c.viewWidth);
    controller.viewDidLoad();
    services::BannerView ad(controller.adView()->adUnitId(), c.content);
    // A nonzero y shows that adViewDidReceiveAd moves the ad back to the top.
    ad.y = 12;
    controller.adViewDidReceiveAd(ad);
    EXPECT_FLOAT_EQ(ad.x, c.x);
    EXPECT_FLOAT_EQ(ad.y, 0);
    EXPECT_FLOAT_EQ(ad.width, c.content.width);
    EXPECT_FLOAT_EQ(ad.height, c.content.height);
  }
}

TEST(MyNavigationController, AnswersPortraitOnly) {
  app::MyNavigationController navigation;
  EXPECT_EQ(navigation.supportedInterfaceOrientations(), 2u);
  const struct {
    int orientation;
    bool rotates;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cases)
    EXPECT_EQ(navigation.shouldAutorotateToInterfaceOrientation(c.orientation), c.rotates) << c.orientation;
}

}  // namespace
