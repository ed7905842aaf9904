#pragma once
// A posed instance of skeleton data: bones, slots in setup order, the current draw order, the skin, a colour
// and a position. Made in the setup pose.
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/bone.h"
#include "skeleton/color.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/slot.h"

namespace skeleton {

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  // In the setup order of the skeleton file, whatever the draw order.
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // The slots in the order draw-order keys set (the setup order at rest).
  const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
  // Slot indices in drawing order; an empty list restores the setup order.
  void setDrawOrder(const std::vector<int>& order);

  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  // The attachment of that name for the slot, from the current skin, else from the default skin.
  const Attachment* attachment(int slotIndex, std::string_view name) const;
  // Shows the named attachment on the named slot (an empty name shows nothing). False when either is unknown.
  bool setAttachment(std::string_view slotName, std::string_view attachmentName);

  const Skin* skin() const { return skin_; }
  // Switches to the named skin: slots showing an attachment of the old skin show the new skin's attachment of
  // the same name, when it has one. False (nothing changed) when the skin is unknown.
  bool setSkin(std::string_view name);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void updateWorldTransform();

  // Seconds the skeleton has run; kept for whoever drives it.
  float time() const { return time_; }
  void update(float delta) { time_ += delta; }

  float x() const { return x_; }
  float y() const { return y_; }
  void setPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
  Color color_;
  float x_ = 0, y_ = 0;
  float time_ = 0;
};

}  // namespace skeleton
