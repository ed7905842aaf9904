/*
 * Creates an attachment that has a name and no texture; the loader gives it one afterwards.
 */
#include "nodes/textured_region_attachment.h"

namespace nodes {

std::unique_ptr<TexturedRegionAttachment> texturedRegionAttachmentCreate(const std::string& name) {
  return std::make_unique<TexturedRegionAttachment>(name);
}

}  // namespace nodes
