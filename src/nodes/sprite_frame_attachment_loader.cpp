/*
 * Builds region attachments from frames in the sprite-frame cache and wraps that loader in a
 * skeleton JSON reader. newAttachment looks up the frame, keeps the frame's texture on the
 * attachment and turns the frame's pixel rectangle into texture coordinates through
 * spriteFrameRegion. A failure calls setError and returns null.
 */
#include "nodes/sprite_frame_attachment_loader.h"

#include "engine/sprite_frame_cache.h"
#include "nodes/textured_region_attachment.h"

namespace nodes {

std::unique_ptr<skeleton::Attachment> SpriteFrameAttachmentLoader::newAttachment(const skeleton::Skin&,
                                                                                 skeleton::AttachmentType type,
                                                                                 const std::string& name,
                                                                                 const std::string&) {
  if (type != skeleton::AttachmentType::Region) {
    setError("Unknown attachment type: ", std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  // With no '/' in the name, find_last_of gives npos and npos + 1 wraps to 0, so "arm" stays
  // "arm", while "ninja/arm" becomes "arm".
  const std::string frameName = name.substr(name.find_last_of('/') + 1);
  const std::shared_ptr<engine::SpriteFrame> frame = engine::SpriteFrameCache::instance().spriteFrameByName(frameName);
  if (!frame) {
    setError("Region not found: ", name);
    return nullptr;
  }
  std::unique_ptr<TexturedRegionAttachment> attachment = texturedRegionAttachmentCreate(name);
  attachment->setTexture(frame->texture());
  attachment->setRegion(spriteFrameRegion(*frame, name));
  return attachment;
}

skeleton::AtlasRegion spriteFrameRegion(const engine::SpriteFrame& frame, const std::string& name) {
  skeleton::AtlasRegion region;
  region.name = name;
  region.rotate = frame.rotated();
  // The size is the frame's untrimmed pixel size times 4: a 30x20 frame gives a 120x80 region.
  region.width = region.originalWidth = static_cast<int>(4.0f * frame.originalSizeInPixels().width);
  region.height = region.originalHeight = static_cast<int>(4.0f * frame.originalSizeInPixels().height);
  region.offsetX = region.offsetY = 0;

  const engine::Rect rect = frame.rectInPixels();
  const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  // A frame without a texture divides by 1, which leaves the coordinates in pixels.
  const float textureWidth = frame.texture() ? static_cast<float>(frame.texture()->pixelsWide()) : 1;
  const float textureHeight = frame.texture() ? static_cast<float>(frame.texture()->pixelsHigh()) : 1;
  if (frame.rotated()) {
    // Stored a quarter turn clockwise: the region is h wide and w high in the texture.
    region.u = (x + h) / textureWidth;
    region.v = (y + w) / textureHeight;
    region.u2 = x / textureWidth;
    region.v2 = y / textureHeight;
  } else {
    // The same frame unrotated gives u 0.1, v 0.2, u2 0.4 and v2 0.6.
    region.u = x / textureWidth;
    region.v = y / textureHeight;
    region.u2 = (x + w) / textureWidth;
    region.v2 = (y + h) / textureHeight;
  }
  return region;
}

std::unique_ptr<SpriteFrameAttachmentLoader> spriteFrameAttachmentLoaderCreate() {
  return std::make_unique<SpriteFrameAttachmentLoader>();
}

std::unique_ptr<skeleton::SkeletonJson> spriteFrameSkeletonReaderCreate() {
  auto reader = std::make_unique<skeleton::SkeletonJson>(spriteFrameAttachmentLoaderCreate());
  // The reader starts at scale 1; initWithFile sets its own scale afterwards.
  reader->setScale(1.0f);
  return reader;
}

}  // namespace nodes
