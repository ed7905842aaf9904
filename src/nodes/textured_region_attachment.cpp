#include "nodes/textured_region_attachment.h"

std::unique_ptr<TexturedRegionAttachment> texturedRegionAttachmentCreate(const std::string& name) {
  return std::make_unique<TexturedRegionAttachment>(name);
}
