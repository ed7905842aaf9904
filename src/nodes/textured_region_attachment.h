#pragma once
// A region attachment that draws from an engine texture: the sprite frame's texture, held for as long as the
// attachment lives, so an atlas dropped from the caches cannot leave a skeleton drawing a dead texture.
#include <memory>
#include <string>

#include "engine/texture2d.h"
#include "skeleton/region_attachment.h"

namespace nodes {

class TexturedRegionAttachment : public skeleton::RegionAttachment {
 public:
  explicit TexturedRegionAttachment(std::string name) : skeleton::RegionAttachment(std::move(name)) {}

  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<engine::Texture2D> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<engine::Texture2D> texture_;
};

std::unique_ptr<TexturedRegionAttachment> texturedRegionAttachmentCreate(const std::string& name);

}  // namespace nodes
