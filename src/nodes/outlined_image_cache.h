#pragma once
// The images that two-outline labels let go of (the label went away or baked another image), the latest kept,
// for a label that bakes the very same image again: the score screen writes the same high scores, best combo,
// markers and medal caption after every run. A bake costs 31 stamps, which the software GL rasterises one label
// after another (about a millisecond each), so a bake whose stamp and outlines equal a kept image's takes that
// image back instead: it was stamped from the same text with the same outlines. An image is shown by one label at a
// time, so equal labels on one screen each bake their own and take their places on the image atlas as they would
// without this (where an image lies on its page can move squeezed text by a channel step).
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/label_ttf.h"
#include "engine/sprite_frame.h"
#include "os/service.h"

namespace nodes {

// All that a two-outline bake's pixels depend on: the stamp (its text as rendered, and what its drawing applies
// besides the position, anchor, colour and blend function that the stamping sets), the outlines and the text
// colour.
struct OutlinedImageKey {
  std::string text;
  std::string fontName;
  float fontSize = 0;
  engine::Size dimensions;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  engine::VerticalTextAlignment verticalAlignment = engine::VerticalTextAlignment::Top;
  bool aliased = false;
  float contentScale = 1;
  float scaleX = 1, scaleY = 1, rotation = 0, skewX = 0, skewY = 0;
  uint8_t opacity = 255;
  bool flipX = false, flipY = false;
  float size1 = 0;
  engine::Color3B color1;
  float size2 = 0;
  engine::Color3B color2;
  engine::Color3B textColor;
  bool operator==(const OutlinedImageKey&) const = default;

  // Nothing for a stamp whose drawing depends on more than the key holds (one with children).
  static std::optional<OutlinedImageKey> of(const engine::LabelTTF& stamp, float size1, engine::Color3B color1,
                                            float size2, engine::Color3B color2, engine::Color3B textColor);
};

class OutlinedImageCache : public os::Service<OutlinedImageCache> {
 public:
  // How many images are kept: a score screen's worth and more.
  static constexpr size_t kCapacity = 32;

  // Takes the kept image baked for the key out of the cache; null when none is kept.
  std::shared_ptr<engine::SpriteFrame> take(const OutlinedImageKey& key);
  // Keeps an image a label let go of as the most recent one, dropping the least recent beyond the capacity.
  void keep(const OutlinedImageKey& key, std::shared_ptr<engine::SpriteFrame> image);
  void clear();
  size_t size();

 private:
  friend os::Service<OutlinedImageCache>;
  OutlinedImageCache() = default;

  std::mutex mutex_;  // labels may go away on any thread
  std::list<std::pair<OutlinedImageKey, std::shared_ptr<engine::SpriteFrame>>> images_;  // most recent first
};

}  // namespace nodes
