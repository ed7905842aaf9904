/*
 * Answers the sharing service's deployment questions by reading one named setting per answer
 * through os::Settings; the store link is read under kAppLinkSetting, the name other code also
 * uses.
 */
#include "app/local_share_configurator.h"

#include "os/settings.h"

namespace app {

using os::Settings;

// Reads the published setting name rather than a literal, so the share configuration and the score
// screen's share item always read the same link.
std::string LocalShareConfigurator::appURL() const { return Settings::value(kAppLinkSetting); }
std::string LocalShareConfigurator::vkontakteAppID() const { return Settings::value("vk_app_id"); }
std::string LocalShareConfigurator::facebookAppID() const { return Settings::value("facebook_app_id"); }
std::string LocalShareConfigurator::googlePlusClientID() const { return Settings::value("google_plus_client_id"); }
std::string LocalShareConfigurator::twitterConsumerKey() const { return Settings::value("twitter_consumer_key"); }
std::string LocalShareConfigurator::twitterSecret() const { return Settings::value("twitter_consumer_secret"); }
std::string LocalShareConfigurator::twitterUsername() const { return Settings::value("twitter_account"); }
std::string LocalShareConfigurator::tumblrConsumerKey() const { return Settings::value("tumblr_consumer_key"); }
std::string LocalShareConfigurator::tumblrSecret() const { return Settings::value("tumblr_consumer_secret"); }
std::string LocalShareConfigurator::imgurClientID() const { return Settings::value("imgur_client_id"); }
std::string LocalShareConfigurator::imgurClientSecret() const { return Settings::value("imgur_client_secret"); }
std::string LocalShareConfigurator::sharersPropertyListName() const { return Settings::value("sharers_file"); }

// A fixed list in this order, not read from settings.
std::vector<std::string> LocalShareConfigurator::defaultFavoriteSharersForImages() const {
  return {"Facebook", "Twitter", "Google+"};
}

}  // namespace app
