/*
 * Checks how skeletons take their attachments from sprite frames: the UVs and region sizes the
 * loader derives from plain and rotated frames, how a trimmed frame is stretched, how folder-style
 * attachment names are resolved, and what a node looks like after creation. It also checks that
 * each of the three node kinds rejects a file it cannot load with exactly one error line, and that
 * attachments keep their texture alive after the cache frames are replaced. Frames come either
 * from the shared glue atlas or from blank textures registered by the test itself.
 */
#include <gtest/gtest.h>

#include "engine/sprite_frame_cache.h"
#include "nodes/shader_animation.h"
#include "nodes/sprite_frame_attachment_loader.h"
#include "nodes/textured_region_attachment.h"
#include "skeleton/skin.h"
#include "skeleton_glue_support.h"
#include "support/log_capture.h"

using skeleton_glue::fixture;

namespace {
// Opaque white with the premultiplied flag set; only UVs, sizes and texture identity are checked,
// never pixel values.
std::shared_ptr<engine::Texture2D> blankTexture(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
  image.premultiplied = true;
  return engine::Texture2D::create(std::move(image));
}

// The cast to a reference throws if the slot's attachment is of another type.
const nodes::TexturedRegionAttachment& attachmentOf(nodes::SkeletonNode& node, const char* slot) {
  const skeleton::Attachment* attachment = node.skeleton().findSlot(slot)->attachment();
  EXPECT_NE(attachment, nullptr) << slot;
  return dynamic_cast<const nodes::TexturedRegionAttachment&>(*attachment);
}
}  // namespace

TEST(SpriteFrameAttachmentLoader, CornerUVsForPlainAndRotatedFrames) {
  const auto texture = blankTexture(256, 128);
  // The frame's rectangle in pixels, inside a 256 x 128 texture, for the expected UVs.
  const float W = 256, H = 128, x = 10, y = 20, w = 30, h = 40;
  const struct Case {
    const char* frame;
    bool rotated;
    // For the plain frame, bottom left is (10 / 256, 60 / 128) = (0.039, 0.469), because v grows
    // downward in the texture; the rotated frame's region is h wide and w high, so the same corner
    // moves to the top of the stored rectangle.
    std::array<float, 8> uvs;  // bottom left, top left, top right, bottom right
  } cases[] = {
      {"uv-plain", false, {x / W, (y + h) / H, x / W, y / H, (x + w) / W, y / H, (x + w) / W, (y + h) / H}},
      {"uv-rotated", true, {x / W, y / H, (x + h) / W, y / H, (x + h) / W, (y + w) / H, x / W, (y + w) / H}},
  };
  nodes::SpriteFrameAttachmentLoader loader;
  skeleton::Skin skin("default");
  for (const Case& c : cases) {
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, {x, y, w, h}, c.rotated, {2, 3}, {31.7f, 45.2f}), c.frame);
    // The "atlas/" prefix is part of the attachment name; the loader has to find the frame by its
    // last component.
    auto made = loader.newAttachment(skin, skeleton::AttachmentType::Region, std::string("atlas/") + c.frame, "x");
    ASSERT_TRUE(made) << loader.error();
    const auto& attachment = dynamic_cast<const nodes::TexturedRegionAttachment&>(*made);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(attachment.uvs()[i], c.uvs[i]) << c.frame << " " << i;
    EXPECT_EQ(attachment.texture(), texture);
    // The region is the untrimmed frame (4 x its pixel size, whole) with no trim offsets.
    const skeleton::AtlasRegion& region = attachment.region();
    EXPECT_EQ(region.width, 126);
    EXPECT_EQ(region.originalWidth, 126);
    EXPECT_EQ(region.height, 180);
    EXPECT_EQ(region.originalHeight, 180);
    EXPECT_EQ(region.offsetX, 0);
    EXPECT_EQ(region.offsetY, 0);
    EXPECT_EQ(region.rotate, c.rotated);
  }
}

TEST(SpriteFrameAttachmentLoader, TrimmedFrameIsStretchedOverTheWholeRectangle) {
  const auto texture = blankTexture(64, 64);
  engine::SpriteFrameCache::instance().addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, {0, 0, 8, 6}, false, {3, -2}, {16, 16}), "trimmed");
  auto reader = nodes::spriteFrameSkeletonReaderCreate();
  // A reader made this way starts at scale 1, so the file's 40 x 30 size is used as it stands.
  EXPECT_FLOAT_EQ(reader->scale(), 1);
  auto data = reader->readSkeletonData(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
      "skins": {"default": {"s": {"trimmed": {"width": 40, "height": 30}}}}})");
  ASSERT_TRUE(data) << reader->error();
  const auto& attachment =
      dynamic_cast<const skeleton::RegionAttachment&>(*data->defaultSkin->attachment(0, "trimmed"));
  // The corners are centred on the bone, ±20 by ±15, in the same order as the UVs: bottom left,
  // top left, top right, bottom right; the trim offset has no effect on them.
  EXPECT_EQ(attachment.offsets(), (std::array<float, 8>{-20, -15, -20, 15, 20, 15, 20, -15}));
}

TEST(SkeletonNodeLoading, AttachmentsNamedWithFoldersUseTheLastComponentAsFrame) {
  const auto texture = skeleton_glue::registerTestFrames();
  auto node = nodes::SkeletonAnimationNode::skeletonWithFile(fixture("figure.json"), 0.25f);
  ASSERT_TRUE(node);
  const nodes::TexturedRegionAttachment& hand = attachmentOf(*node, "arm");
  EXPECT_EQ(hand.name(), "parts/left/hand");
  EXPECT_EQ(hand.texture(), texture);
  EXPECT_TRUE(hand.region().rotate);
  // Read at the file scale times the phone's ratio of 1.
  EXPECT_FLOAT_EQ(hand.placement().width, 25);
  EXPECT_FLOAT_EQ(attachmentOf(*node, "body").placement().height, 40);
  EXPECT_FLOAT_EQ(node->skeleton().findBone("body")->y, 30);
  // Node settings after creation.
  EXPECT_EQ(node->blendFunc(), engine::BlendFunc::premultiplied());
  EXPECT_TRUE(node->premultipliedAlpha());
  EXPECT_FLOAT_EQ(node->timeScale(), 1);
  EXPECT_FALSE(node->paused());
}

TEST(SkeletonNodeLoading, AFileThatCannotBeLoadedGivesNoNodeAndOneErrorLine) {
  skeleton_glue::registerTestFrames();
  const struct Case {
    std::string file;
    std::string reason;  // ends in "..." when only the start is fixed
  } cases[] = {
      {fixture("boxed.json"), "Unknown attachment type: 1"},
      {fixture("ghost.json"), "Region not found: parts/left/ghost"},
      {fixture("broken.json"), "Invalid JSON: ..."},
      {"Animations/NoSuchSkeleton.json", "no such file in the bundle"},
  };
  using Factory = std::function<bool(const std::string&)>;
  // Each of the three factories must fail on every case and log the same single line.
  const std::pair<const char*, Factory> factories[] = {
      {"SkeletonNode", [](const std::string& f) { return nodes::SkeletonNode::skeletonWithFile(f, 0.25f) != nullptr; }},
      {"SkeletonAnimationNode",
       [](const std::string& f) { return nodes::SkeletonAnimationNode::skeletonWithFile(f, 0.25f) != nullptr; }},
      {"ShaderAnimation",
       [](const std::string& f) { return nodes::ShaderAnimation::skeletonWithFile(f, 0.25f) != nullptr; }},
  };
  for (const Case& c : cases) {
    for (const auto& [kind, make] : factories) {
      testing_support::LogCapture log;
      EXPECT_FALSE(make(c.file)) << kind << " " << c.file;
      const auto lines = log.lines();
      ASSERT_EQ(lines.size(), 1u) << kind << " " << c.file;
      const std::string expected = "#Error: Skeleton not loaded from " + c.file + ": " + c.reason;
      if (c.reason.ends_with("...")) {
        // A reason ending in "..." is compared only up to those dots, since the rest depends on
        // the JSON parser's message.
        EXPECT_TRUE(lines[0].starts_with(expected.substr(0, expected.size() - 3))) << lines[0];
      } else {
        EXPECT_EQ(lines[0], expected);
      }
    }
  }
}

TEST(SkeletonNodeLoading, AttachmentsKeepTheirTextureAlive) {
  skeleton_glue::registerTestFrames();
  std::weak_ptr<engine::Texture2D> watched;
  {
    auto texture = blankTexture(16, 16);
    watched = texture;
    auto& frames = engine::SpriteFrameCache::instance();
    // These replace the glue frames of the same names with frames on a texture that only the cache
    // holds once this block ends.
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, {0, 0, 8, 8}, false, {}, {8, 8}), "under");
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, {8, 0, 8, 8}, false, {}, {8, 8}), "over");
  }
  auto node = nodes::SkeletonNode::skeletonWithFile(fixture("layers.json"), 1);
  ASSERT_TRUE(node);
  // Registering the glue frames again points "under" and "over" back to the glue texture.
  skeleton_glue::registerTestFrames();  // the frames now point elsewhere: only the skeleton holds the texture
  EXPECT_FALSE(watched.expired());
  EXPECT_EQ(attachmentOf(*node, "over").texture(), watched.lock());
  node.reset();
  // Dropping the node releases the last owner, so the texture goes with it.
  EXPECT_TRUE(watched.expired());
}
