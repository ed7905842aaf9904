#pragma once
// A posed slot: the attachment it shows now and its colour, on a bone of its skeleton.
#include "skeleton/attachment.h"
#include "skeleton/color.h"
#include "skeleton/slot_data.h"

namespace skeleton {

class Bone;
class Skeleton;

class Slot {
 public:
  Slot(const SlotData& data, int index, Skeleton& skeleton, Bone& bone);

  const SlotData& data() const { return *data_; }
  int index() const { return index_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  const Bone& bone() const { return *bone_; }

  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

  // Nothing when the slot shows nothing.
  const Attachment* attachment() const { return attachment_; }
  void setAttachment(const Attachment* attachment) { attachment_ = attachment; }

  // The setup colour and the setup attachment from the skeleton's current skin.
  void setToSetupPose();

 private:
  const SlotData* data_;
  int index_;
  Skeleton* skeleton_;
  Bone* bone_;
  Color color_;
  const Attachment* attachment_ = nullptr;
};

}  // namespace skeleton
