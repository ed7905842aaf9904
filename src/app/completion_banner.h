#pragma once
// The Game Center completion banner: when an achievement is first completed, a panel with its name and its
// first description line slides in at the top of the screen over whatever scene runs, stays a moment and slides
// out again; banners that arrive meanwhile wait their turn. It lives on the alert layer (the director's
// notification node) and takes no touch: the game beneath plays on.
#include <deque>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace services {
class GameCenter;
}

namespace app {

class CompletionBanner : public engine::Node {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kShowSeconds = 2.5f;

  // A banner for a window of this size (points); lengths are phone points times the device ratio.
  static std::shared_ptr<CompletionBanner> create(engine::Size window, float ratio);
  CompletionBanner(engine::Size window, float ratio);

  // From now on the service's completion banners are shown here (on the main queue, where it calls them).
  void showBannersOf(services::GameCenter& center);
  // The banner of the achievement with this identifier: its catalogue name and first description line, or the
  // identifier alone when the catalogue does not hold it.
  void presentAchievement(const std::string& identifier);
  void present(const std::string& title, const std::string& detail);

  bool isShowing() const { return panel_ != nullptr; }
  const std::string& title() const { return title_; }
  // The panel where it stands now (window points); off the top of the window while nothing shows.
  engine::Rect panelArea() const;
  size_t waiting() const { return queue_.size(); }

 private:
  struct Banner {
    std::string title;
    std::string detail;
  };
  void showNext();

  const engine::Size window_;
  const float ratio_;
  const engine::Size panelSize_;
  std::deque<Banner> queue_;
  std::shared_ptr<engine::Node> panel_;  // the banner on its way; null while none shows
  std::string title_;
};

}  // namespace app
