/*
 * Keeps a skin's attachments in an ordered map from slot index to an ordered map from name to
 * owned attachment, and both the lookups and the full walk read from it.
 */
#include "skeleton/skin.h"

namespace skeleton {

void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
  // operator[] makes the inner map for a new slot, and a second add under the same slot and name
  // replaces and destroys the attachment held there.
  attachments_[slotIndex][name] = std::move(attachment);
}

const Attachment* Skin::attachment(int slotIndex, std::string_view name) const {
  const auto slot = attachments_.find(slotIndex);
  if (slot == attachments_.end()) return nullptr;
  const auto found = slot->second.find(name);
  return found == slot->second.end() ? nullptr : found->second.get();
}

void Skin::forEach(const std::function<void(int, const std::string&, const Attachment&)>& visit) const {
  for (const auto& [slotIndex, named] : attachments_) {
    for (const auto& [name, attachment] : named) visit(slotIndex, name, *attachment);
  }
}

}  // namespace skeleton
