#pragma once
// Everything read from one skeleton file: bones (parents first), slots (setup draw order), skins, events and
// animations. Read once, then shared, unchanged, by every skeleton and animation state made from it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/animation.h"
#include "skeleton/bone_data.h"
#include "skeleton/event.h"
#include "skeleton/skin.h"
#include "skeleton/slot_data.h"

namespace skeleton {

struct SkeletonData {
  SkeletonData() = default;
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  float width = 0, height = 0;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;

  // Indices, or -1 when there is no such bone or slot.
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  // Nothing when absent.
  const Skin* findSkin(std::string_view name) const;
  const EventData* findEvent(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
};

}  // namespace skeleton
