/*
 * Name lookups over the skeleton data. Each one scans in order and returns the first match, so
 * with duplicate names the earliest entry wins.
 */
#include "skeleton/skeleton_data.h"

#include <algorithm>

namespace skeleton {

namespace {
// Works for any list of items with a name field and gives a position, or -1 when the name is
// absent.
template <class Items>
int indexNamed(const Items& items, std::string_view name) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// For lists of owned objects with a name() method; it hands out const pointers.
template <class Owned>
auto* pointerNamed(const std::vector<std::unique_ptr<Owned>>& items, std::string_view name) {
  for (const auto& item : items) {
    if (item->name() == name) return static_cast<const Owned*>(item.get());
  }
  return static_cast<const Owned*>(nullptr);
}
}  // namespace

int SkeletonData::findBone(std::string_view name) const { return indexNamed(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return indexNamed(slots, name); }
const Skin* SkeletonData::findSkin(std::string_view name) const { return pointerNamed(skins, name); }
const Animation* SkeletonData::findAnimation(std::string_view name) const { return pointerNamed(animations, name); }

// Event data exposes its name as a field rather than through name(), so it has its own loop.
const EventData* SkeletonData::findEvent(std::string_view name) const {
  for (const auto& event : events) {
    if (event->name == name) return event.get();
  }
  return nullptr;
}

}  // namespace skeleton
