#pragma once
// Skeletons whose region attachments name sprite frames of the engine's sprite-frame cache (the registered
// atlases) instead of an atlas file of their own.
#include <memory>
#include <string>

#include "engine/sprite_frame.h"
#include "skeleton/atlas_region.h"
#include "skeleton/attachment_loader.h"
#include "skeleton/skeleton_json.h"

namespace nodes {

// Makes region attachments only, each from the sprite frame named by the last path component of the
// attachment's name ("ninja/arm" draws the frame "arm"). Anything else fails the skeleton:
// "Unknown attachment type: <number>", or "Region not found: <attachment name>" when the frame is missing.
class SpriteFrameAttachmentLoader : public skeleton::AttachmentLoader {
 public:
  std::unique_ptr<skeleton::Attachment> newAttachment(const skeleton::Skin& skin, skeleton::AttachmentType type,
                                                      const std::string& name, const std::string& path) override;
};

// The region record of a frame: its texture coordinates (rotated frames read a quarter turn round) and, as
// the region's size, the frame's untrimmed size with no trim offsets, so the whole frame rectangle is
// stretched over the attachment's width x height.
skeleton::AtlasRegion spriteFrameRegion(const engine::SpriteFrame& frame, const std::string& name);

std::unique_ptr<SpriteFrameAttachmentLoader> spriteFrameAttachmentLoaderCreate();
// A reader at scale 1 that owns a new sprite-frame attachment loader.
std::unique_ptr<skeleton::SkeletonJson> spriteFrameSkeletonReaderCreate();

}  // namespace nodes
