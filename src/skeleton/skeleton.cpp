/*
 * Builds one skeleton's live bones and slots from shared data and manages which attachments its
 * slots show. Bones, slots and drawOrder_ hold raw pointers into bones_ and slots_, so those
 * vectors are sized once here and are not grown afterwards. Attachment lookup tries the current
 * skin first, then the default skin.
 */
#include "skeleton/skeleton.h"

namespace skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Bones and slots point at each other: reserve so that their addresses never move.
  bones_.reserve(data_->bones.size());
  for (const BoneData& bone : data_->bones) {
    // The parent pointer needs the parent to be in bones_ already, which the data's parents-first
    // order gives.
    bones_.emplace_back(bone, bone.parent >= 0 ? &bones_[bone.parent] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& slot : data_->slots) {
    // A slot's index is its position in slots_, the same as in the data's slot list.
    slots_.emplace_back(slot, static_cast<int>(slots_.size()), *this, bones_[slot.bone]);
  }
  // Posing and then updating world transforms leaves a new skeleton ready to draw.
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setDrawOrder(const std::vector<int>& order) {
  drawOrder_.clear();
  if (order.empty()) {
    for (Slot& slot : slots_) drawOrder_.push_back(&slot);
  } else {
    for (int index : order) drawOrder_.push_back(&slots_[index]);
  }
}

Bone* Skeleton::findBone(std::string_view name) {
  const int index = data_->findBone(name);
  return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(std::string_view name) {
  const int index = data_->findSlot(name);
  return index < 0 ? nullptr : &slots_[index];
}

const Attachment* Skeleton::attachment(int slotIndex, std::string_view name) const {
  if (skin_ != nullptr) {
    // When both skins have the name, the current skin's attachment wins.
    if (const Attachment* found = skin_->attachment(slotIndex, name)) return found;
  }
  return data_->defaultSkin != nullptr ? data_->defaultSkin->attachment(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = findSlot(slotName);
  if (slot == nullptr) return false;
  // An empty name clears the slot without any lookup and still counts as success.
  if (attachmentName.empty()) {
    slot->setAttachment(nullptr);
    return true;
  }
  const Attachment* found = attachment(slot->index(), attachmentName);
  if (found == nullptr) return false;
  slot->setAttachment(found);
  return true;
}

bool Skeleton::setSkin(std::string_view name) {
  const Skin* next = data_->findSkin(name);
  if (next == nullptr) return false;
  // With no skin set yet, slots go by their setup attachment name, whatever they currently show.
  if (skin_ == nullptr) {
    // From the default skin: slots take the new skin's version of their setup attachment.
    for (Slot& slot : slots_) {
      const std::string& setupName = slot.data().attachment;
      if (setupName.empty()) continue;
      if (const Attachment* replacement = next->attachment(slot.index(), setupName)) slot.setAttachment(replacement);
    }
  } else {
    // Only slots still showing the old skin's attachment (matched by address) switch, so a slot
    // set to something else keeps it.
    skin_->forEach([&](int slotIndex, const std::string& key, const Attachment& attachment) {
      Slot& slot = slots_[slotIndex];
      if (slot.attachment() != &attachment) return;
      if (const Attachment* replacement = next->attachment(slotIndex, key)) slot.setAttachment(replacement);
    });
  }
  skin_ = next;
  return true;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  // The draw order returns to setup order before each slot is reset.
  setDrawOrder({});
  for (Slot& slot : slots_) slot.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
  for (Bone& bone : bones_) bone.updateWorldTransform();
}

}  // namespace skeleton
