#include "app/banner_view_controller.h"

#include "engine/director.h"
#include "engine/draw_primitives.h"
#include "engine/gl_state.h"
#include "platform/settings.h"

namespace {

// The empty slot: dark and mostly see-through, so the game's sky still shows through it.
constexpr engine::Color4F kEmptySlotColor{0, 0, 0, 0.25f};

}  // namespace

BannerViewController::BannerViewController(float viewWidth) : _viewWidth(viewWidth) {}

void BannerViewController::viewDidLoad() {
  const bool wide = _viewWidth >= platform::kBannerSizeTablet.width;
  const platform::BannerSize size = wide ? platform::kBannerSizeTablet : platform::kBannerSizePhone;
  _adView = std::make_unique<platform::BannerView>(
      platform::Settings::value(wide ? kTabletAdUnitSetting : kPhoneAdUnitSetting), size);
  _adView->x = (_viewWidth - size.width) / 2;
  _adView->y = 0;
  _adView->width = size.width;
  _adView->height = size.height;
  _adView->setDelegate(this);
  _adView->loadRequest();
}

void BannerViewController::adViewDidReceiveAd(platform::BannerView& banner) {
  const platform::BannerSize content = banner.adSize();
  banner.x = (_viewWidth - content.width) / 2;
  banner.y = 0;
  banner.width = content.width;
  banner.height = content.height;
}

void BannerViewController::RootViewRenderer::endFrame() {
  // The game's frame is finished first (whatever it still holds back is drawn), so the banner lies over it.
  engine::GLRenderer::endFrame();
  const platform::BannerView* banner = owner_.adView();
  if (!banner) return;
  // The banner's frame is in view points from the top-left; the frame's matrix is back at the identity here.
  const float top = engine::Director::instance().winSize().height - banner->y;
  engine::gl::blendFunc(engine::BlendFunc::premultiplied());
  const engine::Color4F c = kEmptySlotColor;
  engine::primitives::drawSolidRect(*this, {banner->x, top - banner->height}, {banner->x + banner->width, top},
                                    {c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

unsigned MyNavigationController::supportedInterfaceOrientations() const { return kPortraitMask; }

bool MyNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) const {
  return orientation == Portrait || orientation == PortraitUpsideDown;
}
