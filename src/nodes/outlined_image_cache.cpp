/*
 * Builds the key a two-outline bake is cached under and keeps baked frames in a mutex-guarded
 * list, newest first. keep pushes to the front and trims the back past kCapacity; take removes the
 * first equal entry, so one label owns an image at a time.
 */
#include "nodes/outlined_image_cache.h"

#include <algorithm>

#include "engine/director.h"

namespace nodes {

std::optional<OutlinedImageKey> OutlinedImageKey::of(const engine::LabelTTF& stamp, float size1, engine::Color3B color1,
                                                     float size2, engine::Color3B color2, engine::Color3B textColor) {
  // Children would be drawn along with the stamp, so such a stamp gets no key.
  if (!stamp.children().empty()) return std::nullopt;
  return OutlinedImageKey{
      .text = stamp.string(),
      .fontName = stamp.fontName(),
      .fontSize = stamp.fontSize(),
      .dimensions = stamp.dimensions(),
      .alignment = stamp.horizontalAlignment(),
      .verticalAlignment = stamp.verticalAlignment(),
      .aliased = stamp.aliased(),
      .contentScale = engine::Director::instance().contentScaleFactor(),
      .scaleX = stamp.scaleX(),
      .scaleY = stamp.scaleY(),
      .rotation = stamp.rotation(),
      .skewX = stamp.skewX(),
      .skewY = stamp.skewY(),
      .opacity = stamp.displayedOpacity(),
      .flipX = stamp.flipX(),
      .flipY = stamp.flipY(),
      .size1 = size1,
      .color1 = color1,
      .size2 = size2,
      .color2 = color2,
      .textColor = textColor,
  };
}

std::shared_ptr<engine::SpriteFrame> OutlinedImageCache::take(const OutlinedImageKey& key) {
  std::lock_guard lock(mutex_);
  // A linear search by key; the front-most match is the most recently kept.
  const auto kept = std::ranges::find(images_, key, [](const auto& entry) { return entry.first; });
  if (kept == images_.end()) return nullptr;
  auto image = std::move(kept->second);
  images_.erase(kept);
  return image;
}

void OutlinedImageCache::keep(const OutlinedImageKey& key, std::shared_ptr<engine::SpriteFrame> image) {
  if (!image) return;
  // Declared before the lock, it is destroyed after the lock is released.
  std::shared_ptr<engine::SpriteFrame> dropped;  // let go of outside the lock
  std::lock_guard lock(mutex_);
  images_.emplace_front(key, std::move(image));
  // With 32 kept, a 33rd entry pushes the oldest one out.
  if (images_.size() > kCapacity) {
    dropped = std::move(images_.back().second);
    images_.pop_back();
  }
}

void OutlinedImageCache::clear() {
  // Swapping moves every entry here, so they are released after the lock is.
  std::list<std::pair<OutlinedImageKey, std::shared_ptr<engine::SpriteFrame>>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(images_);
}

size_t OutlinedImageCache::size() {
  std::lock_guard lock(mutex_);
  return images_.size();
}

}  // namespace nodes
