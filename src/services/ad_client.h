#pragma once
// The ad-mediation client: banner views and the install-conversion report, which is only logged. This client
// reaches no ad network, so a banner's load request never brings an ad: the banner keeps the size it was made
// with and shows nothing.
#include <string>

namespace services {

struct BannerSize {
  float width = 0;
  float height = 0;
};

inline constexpr BannerSize kBannerSizePhone{320, 50};
inline constexpr BannerSize kBannerSizeTablet{728, 90};

class BannerView;

// What a banner asks its owner, and what it tells it.
class BannerViewDelegate {
 public:
  virtual ~BannerViewDelegate() = default;
  // An ad arrived in the banner; its adSize() is the ad's content size.
  virtual void adViewDidReceiveAd(BannerView& banner) = 0;
};

class BannerView {
 public:
  BannerView(std::string adUnitId, BannerSize size) : adUnitId_(std::move(adUnitId)), adSize_(size) {}

  const std::string& adUnitId() const { return adUnitId_; }
  BannerSize adSize() const { return adSize_; }
  // Where the banner lies in its parent view: points, origin top-left.
  float x = 0, y = 0, width = 0, height = 0;

  void setDelegate(BannerViewDelegate* delegate) { delegate_ = delegate; }
  BannerViewDelegate* delegate() const { return delegate_; }
  // Asks for an ad. No network is reached, so none arrives and the delegate is never told of one.
  void loadRequest();

 private:
  std::string adUnitId_;
  BannerSize adSize_;
  BannerViewDelegate* delegate_ = nullptr;
};

void reportAppOpenConversion(const std::string& appId);

}  // namespace services
