/*
 * Builds a scene node around a skeleton read through the sprite-frame reader, advances its clock
 * on each scheduled update and draws the textured attachment of each slot as one quad.
 * initWithFile must succeed before update or draw do anything, because both return early while
 * skeleton_ is null. Each frame, draw copies the node's displayed colour and opacity into the
 * skeleton, then walks the slots in their stored order.
 */
#include "nodes/skeleton_node.h"

#include "device/gui_manager.h"
#include "engine/quad_batcher.h"
#include "engine/renderer.h"
#include "engine/shader_cache.h"
#include "nodes/sprite_frame_attachment_loader.h"
#include "nodes/textured_region_attachment.h"
#include "os/bundle.h"
#include "os/log.h"

namespace nodes {

namespace {

// The skeleton's vertex in the engine's quad layout (its z is always 0).
engine::QuadVertex engineVertex(const skeleton::QuadVertex& v) {
  return {{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
}

}  // namespace

std::shared_ptr<SkeletonNode> SkeletonNode::skeletonWithFile(const std::string& file, float scale) {
  return createWithFile<SkeletonNode>(file, scale);
}

bool SkeletonNode::initWithFile(const std::string& file, float scale) {
  std::unique_ptr<skeleton::SkeletonJson> reader = spriteFrameSkeletonReaderCreate();
  // The caller's scale is multiplied by the GUI manager's ipadRatio: a scale of 0.5 with a ratio
  // of 2 reads the file at 1.
  reader->setScale(scale * device::GuiManager::instance().ipadRatio());
  const std::optional<std::filesystem::path> path = os::Bundle::pathFor(file);
  std::shared_ptr<const skeleton::SkeletonData> data;
  if (path) data = reader->readSkeletonDataFile(*path);
  if (!data) {
    // A missing path never reaches the reader, so the reader's error text would not describe this
    // failure.
    const std::string reason = path ? reader->error() : "no such file in the bundle";
    os::logf("#Error: Skeleton not loaded from %s: %s", file.c_str(), reason.c_str());
    return false;
  }
  skeletonData_ = std::move(data);
  // The skeleton is built from the same shared data that skeletonData_ keeps.
  skeleton_ = std::make_unique<skeleton::Skeleton>(skeletonData_);
  // Updates are scheduled only after a successful load.
  scheduleUpdate();
  return true;
}

void SkeletonNode::update(float dt) {
  // With dt of 1/60 and timeScale_ of 0.5, the skeleton advances by 1/120; a time scale of 0
  // freezes it.
  if (skeleton_) skeleton_->update(dt * timeScale_);
}

void SkeletonNode::draw(engine::Renderer& renderer) {
  if (!skeleton_) return;
  engine::ShaderProgram* program = shaderProgram_.get();
  if (program == nullptr)
    program = engine::ShaderCache::instance().programForKey(engine::kShaderPositionTextureColor).get();
  if (program == nullptr) return;
  const engine::Color3B color = displayedColor();
  // Colour bytes become floats from 0 to 1: a displayed opacity of 128 gives an alpha of about
  // 0.502.
  skeleton_->setColor({color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, displayedOpacity() / 255.0f});

  skeleton::Quad quad;
  // The setup order of the file, whatever draw order an animation keys. Attachments of one atlas in a row
  // share a draw call.
  for (const skeleton::Slot& slot : skeleton_->slots()) {
    // Slots with no attachment, or with an attachment of another kind, fail the cast and are
    // skipped.
    const auto* attachment = dynamic_cast<const TexturedRegionAttachment*>(slot.attachment());
    if (attachment == nullptr || !attachment->texture()) continue;
    const GLuint texture = attachment->texture()->name();
    // A texture name of 0 is no GL texture, so such a slot draws nothing.
    if (texture == 0) continue;
    attachment->updateQuad(slot, premultipliedAlpha_, quad);
    // The four vertices go in strip order: top-left, bottom-left, top-right, bottom-right.
    const engine::QuadVertex strip[4] = {engineVertex(quad.tl), engineVertex(quad.bl), engineVertex(quad.tr),
                                         engineVertex(quad.br)};
    engine::gl::drawQuads(strip, renderer.currentMatrix(), {program, texture, blendFunc_});
  }
}

}  // namespace nodes
