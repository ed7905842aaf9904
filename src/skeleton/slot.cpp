/*
 * Builds a posed slot from its setup data and resets it to that data, looking the attachment up
 * through the skeleton.
 */
#include "skeleton/slot.h"

#include "skeleton/skeleton.h"

namespace skeleton {

Slot::Slot(const SlotData& data, int index, Skeleton& skeleton, Bone& bone)
    : data_(&data), index_(index), skeleton_(&skeleton), bone_(&bone), color_(data.color) {}

void Slot::setToSetupPose() {
  color_ = data_->color;
  // An empty setup name means no attachment, and no lookup is made.
  attachment_ = data_->attachment.empty() ? nullptr : skeleton_->attachment(index_, data_->attachment);
}

}  // namespace skeleton
