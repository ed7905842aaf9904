/*
 * Makes an empty region or bounding box attachment for each known type, ignoring the skin and the
 * path. Any other type value sets the error text and returns nothing.
 */
#include "skeleton/attachment_loader.h"

#include "skeleton/bounding_box_attachment.h"
#include "skeleton/region_attachment.h"

namespace skeleton {

std::unique_ptr<Attachment> PlainAttachmentLoader::newAttachment(const Skin&, AttachmentType type,
                                                                 const std::string& name, const std::string&) {
  switch (type) {
    case AttachmentType::Region:
      return std::make_unique<RegionAttachment>(name);
    case AttachmentType::BoundingBox:
      return std::make_unique<BoundingBoxAttachment>(name);
  }
  // Reached only for a value outside the enum's named ones, because every named case returns.
  setError("Unknown attachment type: ", std::to_string(static_cast<int>(type)));
  return nullptr;
}

}  // namespace skeleton
