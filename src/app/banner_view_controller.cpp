#include "app/banner_view_controller.h"

#include "engine/director.h"
#include "engine/draw_primitives.h"
#include "engine/gl_state.h"
#include "os/settings.h"

namespace app {

namespace {

// Where a loaded ad shows: this client has no ad pictures, so the ad's frame is a faint dark strip.
constexpr engine::Color4F kAdColor{0, 0, 0, 0.25f};

// Every banner, requested or loaded, stands centred on the top edge.
void placeCentredAtTop(services::BannerView& banner, services::BannerSize size, float viewWidth) {
  banner.x = (viewWidth - size.width) / 2;
  banner.y = 0;
  banner.width = size.width;
  banner.height = size.height;
}

}  // namespace

BannerViewController::BannerViewController(float viewWidth) : viewWidth_(viewWidth) {}

void BannerViewController::viewDidLoad() {
  const bool wide = viewWidth_ >= services::kBannerSizeTablet.width;
  const services::BannerSize size = wide ? services::kBannerSizeTablet : services::kBannerSizePhone;
  _adView = std::make_unique<services::BannerView>(
      os::Settings::value(wide ? kTabletAdUnitSetting : kPhoneAdUnitSetting), size);
  placeCentredAtTop(*_adView, size, viewWidth_);
  _adView->setDelegate(this);
  _adView->loadRequest();
}

void BannerViewController::adViewDidReceiveAd(services::BannerView& banner) {
  placeCentredAtTop(banner, banner.adSize(), viewWidth_);
  adLoaded_ = true;
}

void BannerViewController::RootViewRenderer::endFrame() {
  // The game's frame is finished first (whatever it still holds back is drawn), so the banner lies over it.
  engine::GLRenderer::endFrame();
  // A banner without an ad shows nothing: the slot keeps its place but the game shows through untouched.
  const services::BannerView* banner = owner_.adView();
  if (!banner || !owner_.hasAd()) return;
  // The banner's frame is in view points from the top-left; the frame's matrix is back at the identity here.
  const float top = engine::Director::instance().winSize().height - banner->y;
  engine::gl::blendFunc(engine::BlendFunc::premultiplied());
  const engine::Color4F c = kAdColor;
  engine::primitives::drawSolidRect(*this, {banner->x, top - banner->height}, {banner->x + banner->width, top},
                                    {c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

unsigned MyNavigationController::supportedInterfaceOrientations() const { return kPortraitMask; }

bool MyNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  return orientation == Portrait || orientation == PortraitUpsideDown;
}

}  // namespace app
