#pragma once
// The sharing service: a share item (a picture with a title, a text and a link) is saved on this machine, in the
// "shares" folder of the data folder, as a PNG and a text file beside it; when the setting
// "share_opens_desktop" is on, the saved picture is then handed to the desktop's opener. Nothing is posted to
// outside services, so nothing is ever queued for later.
//
// The game answers the service's questions through a configurator installed once at launch. The ids, keys and
// secrets it answers are deployment settings; the service never logs them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/service.h"

namespace services {

// The questions the sharing service may ask about the product; a configurator answers those it knows. Unset
// answers are empty, off or 0.
class ShareConfigurator {
 public:
  virtual ~ShareConfigurator() = default;
  virtual std::string appName() const { return {}; }
  virtual std::string appURL() const { return {}; }
  virtual std::string vkontakteAppID() const { return {}; }
  virtual std::string facebookAppID() const { return {}; }
  virtual bool forcePreIOS6FacebookPosting() const { return false; }
  virtual std::string googlePlusClientID() const { return {}; }
  virtual bool forcePreIOS5TwitterAccess() const { return false; }
  virtual std::string twitterConsumerKey() const { return {}; }
  virtual std::string twitterSecret() const { return {}; }
  virtual int twitterUseXAuth() const { return 0; }
  virtual std::string twitterUsername() const { return {}; }
  virtual std::string tumblrConsumerKey() const { return {}; }
  virtual std::string tumblrSecret() const { return {}; }
  virtual std::string tumblrCallbackUrl() const { return {}; }
  virtual bool instagramLetterBoxImages() const { return false; }
  virtual std::string imgurClientID() const { return {}; }
  virtual std::string imgurClientSecret() const { return {}; }
  virtual bool imgurAnonymousUploads() const { return false; }
  virtual bool useSystemShareInterface() const { return false; }
  virtual std::string sharersPropertyListName() const { return {}; }
  virtual std::vector<std::string> defaultFavoriteSharersForImages() const { return {}; }
};

struct ShareItem {
  // The picture: RGBA8 rows top to bottom, straight alpha.
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::string title;
  std::string text;
  std::string url;  // may be empty
};

class Sharing : public os::Service<Sharing> {
 public:
  void setSharedConfiguration(std::shared_ptr<const ShareConfigurator> configurator);
  std::shared_ptr<const ShareConfigurator> configuration() const;

  // Saves the item as "<name>-share-N.png" and "<name>-share-N.txt" (the configured application's name in lower
  // case, the first free N) in the shares folder and, when the setting asks for it, opens the picture on the
  // desktop. The picture's path, or nothing (one log line) when the item has no picture or cannot be written.
  std::optional<std::filesystem::path> share(const ShareItem& item);

  static std::filesystem::path sharesFolder();
  // Removes what shares whose writing was interrupted left in the folder, and nothing else; the launch calls it.
  static void removeInterruptedShares();

 private:
  friend os::Service<Sharing>;
  Sharing() = default;
  mutable std::mutex mutex_;
  std::shared_ptr<const ShareConfigurator> configurator_;
};

}  // namespace services
