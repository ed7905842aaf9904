// Runs on a tablet: every skeleton is read at its file scale times the tablet ratio of 2.
#include <gtest/gtest.h>

#include "device/gui_manager.h"
#include "nodes/skeleton_animation_node.h"
#include "nodes/textured_region_attachment.h"
#include "os/device.h"
#include "skeleton_glue_support.h"

namespace {
// Before any test asks for the device service, so it is made for the tablet.
class TabletDevice : public ::testing::Environment {
 public:
  void SetUp() override { os::setCurrentDevice(*os::deviceProfileNamed("tablet")); }
};
const auto* const tablet = ::testing::AddGlobalTestEnvironment(new TabletDevice);
}  // namespace

TEST(SkeletonNodeOnTablet, ScaleIsMultipliedByTheDeviceRatio) {
  ASSERT_FLOAT_EQ(device::GuiManager::instance().ipadRatio(), 2);
  skeleton_glue::registerTestFrames();
  const struct Case { float scale, bodyHeight, bodyY; } cases[] = {{0.25f, 80, 60}, {0.1f, 32, 24}, {0, 0, 0}};
  for (const Case& c : cases) {
    auto node = nodes::SkeletonAnimationNode::skeletonWithFile(skeleton_glue::fixture("figure.json"), c.scale);
    ASSERT_TRUE(node) << c.scale;
    const auto& body =
        dynamic_cast<const nodes::TexturedRegionAttachment&>(*node->skeleton().findSlot("body")->attachment());
    EXPECT_FLOAT_EQ(body.placement().height, c.bodyHeight) << c.scale;
    EXPECT_FLOAT_EQ(node->skeleton().findBone("body")->y, c.bodyY) << c.scale;
  }
}
