#pragma once
// The game's answers to the sharing service. The product's name and switches are fixed here; its link and every
// id, key, secret and account of the outside services are deployment settings (environment or settings.json),
// never built in and never logged. An unset value answers "".
#include <string>
#include <vector>

#include "services/sharing.h"

namespace app {

class LocalShareConfigurator : public services::ShareConfigurator {
 public:
  // The setting that holds the product's store page link, shared with the score screen's share item.
  static constexpr const char* kAppLinkSetting = "app_link";

  std::string appName() const override { return "Zorpa"; }
  std::string appURL() const override;
  std::string vkontakteAppID() const override;
  std::string facebookAppID() const override;
  bool forcePreIOS6FacebookPosting() const override { return false; }
  std::string googlePlusClientID() const override;
  bool forcePreIOS5TwitterAccess() const override { return false; }
  std::string twitterConsumerKey() const override;
  std::string twitterSecret() const override;
  int twitterUseXAuth() const override { return 1; }
  std::string twitterUsername() const override;
  std::string tumblrConsumerKey() const override;
  std::string tumblrSecret() const override;
  std::string tumblrCallbackUrl() const override { return ""; }
  bool instagramLetterBoxImages() const override { return true; }
  std::string imgurClientID() const override;
  std::string imgurClientSecret() const override;
  bool imgurAnonymousUploads() const override { return false; }
  bool useSystemShareInterface() const override { return true; }
  std::string sharersPropertyListName() const override;
  std::vector<std::string> defaultFavoriteSharersForImages() const override;
};

}  // namespace app
