#pragma once
// The window's root view: the game's view fills it and the ad banner lies over its top edge for the whole run.
// The banner is made once: 320 x 50 points on a view narrower than 728 points, 728 x 90 otherwise, centred at
// the top edge; an ad that arrives is centred there at its own size. The banner is never hidden, moved away or
// removed, also when no ad loads.
//
// On this desktop the ad client reaches no network, so no ad arrives and the banner draws nothing: its slot
// keeps its size and place, and touches pass through it to the game. A banner holding an ad is drawn over the
// game after each frame.
#include <memory>
#include <string>

#include "engine/gl_renderer.h"
#include "services/ad_client.h"

namespace app {

class BannerViewController : public services::BannerViewDelegate {
 public:
  // The settings that name the two ad units (deployment values, never built in).
  static constexpr const char* kPhoneAdUnitSetting = "ad_unit_phone";
  static constexpr const char* kTabletAdUnitSetting = "ad_unit_tablet";

  // Hosts the game's view over a root view of that width in points.
  explicit BannerViewController(float viewWidth);

  // Creates the banner for the view's width, places it, becomes its delegate and asks it for an ad.
  void viewDidLoad();
  // Centres the banner at the top edge at the size of the ad it now holds.
  void adViewDidReceiveAd(services::BannerView& banner) override;

  // Null until the view has loaded.
  services::BannerView* adView() const { return _adView.get(); }
  // Whether an ad has arrived in the banner; until then it shows nothing.
  bool hasAd() const { return adLoaded_; }
  float viewWidth() const { return viewWidth_; }

  // The renderer the director draws the game with: the root view draws the banner over each finished frame.
  engine::GLRenderer& renderer() { return renderer_; }

 private:
  class RootViewRenderer : public engine::GLRenderer {
   public:
    explicit RootViewRenderer(const BannerViewController& owner) : owner_(owner) {}
    void endFrame() override;

   private:
    const BannerViewController& owner_;
  };

  float viewWidth_;
  std::unique_ptr<services::BannerView> _adView;
  bool adLoaded_ = false;
  RootViewRenderer renderer_{*this};
};

// The director's rotation questions: the game stands upright only.
class MyNavigationController {
 public:
  // UIInterfaceOrientation values.
  enum Orientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };
  // The mask of portrait alone.
  static constexpr unsigned kPortraitMask = 1u << Portrait;

  unsigned supportedInterfaceOrientations() const;
  bool shouldAutorotateToInterfaceOrientation(int orientation) const;
};

}  // namespace app
