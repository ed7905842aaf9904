// The asset service's engine-facing work and trap sprites, on the shell's headless GLES2 context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "data/asset_manager.h"
#include "data/temporary_bundle.h"
#include "data/trap_sprite.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/shader_cache.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "engine/texture_cache.h"
#include "os/random.h"
#include "shell/shell.h"
#include "support/log_capture.h"

namespace {

using data_testing::TemporaryBundle;

// Fills every byte with 200, four bytes per pixel; the size_t cast makes the product wide before
// it is multiplied, so a 4 by 4 image gets 64 bytes.
engine::Image solid(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height * 4, 200);
  return image;
}

// The headless context is opened once for the whole suite, and each test checks it again in SetUp.
class GLAssets : public testing::Test {
 protected:
  // Runs once before the suite's first test; a failed open is reported here, and the per-test
  // check in SetUp is what keeps tests off a missing context.
  static void SetUpTestSuite() {
    ASSERT_TRUE(shell::Shell::instance().openHeadless(*os::deviceProfileNamed("phone"))) << "no headless GLES2 context";
  }
  // Derived fixtures call this first from their own SetUp, as TrapSprites and Atlases do.
  void SetUp() override {
    if (!shell::Shell::instance().hasGLContext()) GTEST_SKIP() << "no GL context";
  }
};

// ---- Trap sprites ---------------------------------------------------------------------------------------------

class TrapSprites : public GLAssets {
 protected:
  // Both frames cut the same 4 by 4 texture but are separate objects, so the tests tell them apart
  // by identity. They are registered in the global SpriteFrameCache under the names the kind
  // refers to.
  void SetUp() override {
    GLAssets::SetUp();
    auto texture = engine::Texture2D::create(solid(4, 4));
    for (const char* name : {"test_star", "test_star_seq"}) {
      auto frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 4, 4));
      frames[name] = frame;
      engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
    }
    // The kind starts with only its image set, so the sequence image begins unset.
    kind = std::make_shared<data::TrapType>();
    kind->image = "test_star";
  }

  // Keyed by registered frame name, so a test can ask which exact frame a sprite shows.
  std::map<std::string, std::shared_ptr<engine::SpriteFrame>> frames;
  std::shared_ptr<data::TrapType> kind;
};

// While sequenceImage is unset, even the sequence shooter (true) gets the plain image. Once it is
// set, only true picks it.
TEST_F(TrapSprites, ShowTheSequenceImageOnlyForTheSequenceShooterAndWhenSet) {
  EXPECT_TRUE(kind->createSprite(true)->isFrameDisplayed(frames["test_star"]));
  kind->sequenceImage = "test_star_seq";
  EXPECT_TRUE(kind->createSprite(false)->isFrameDisplayed(frames["test_star"]));
  EXPECT_TRUE(kind->createSprite(true)->isFrameDisplayed(frames["test_star_seq"]));
  // A frame name missing from the cache still yields a sprite, but one with no texture.
  kind->image = "no_such_frame";
  EXPECT_EQ(kind->createSprite(false)->texture(), nullptr);
}

// No variances are set here, so each drawn value is expected to equal its base value exactly.
TEST_F(TrapSprites, CopyTheKindsMotionAndStartActive) {
  kind->speedX = 100;
  kind->speedY = -20;
  kind->rotSpeed = 360;
  kind->angle = 15;
  kind->gravity = 900;
  kind->horizontalGravity = 40;
  kind->directionalRotation = true;
  kind->deadly = false;
  auto sprite = kind->createSprite();
  EXPECT_EQ(sprite->speedX, 100.0f);
  EXPECT_EQ(sprite->speedY, -20.0f);
  EXPECT_EQ(sprite->rotSpeed, 360.0f);
  EXPECT_EQ(sprite->shootingAngle, 15.0f);
  EXPECT_EQ(sprite->gravity, 900.0f);
  EXPECT_EQ(sprite->horizontalGravity, 40.0f);
  // Not among the kind's fields set above; the sprite is expected to start with 100 anyway.
  EXPECT_EQ(sprite->timeToDeflection, 100.0f);
  EXPECT_TRUE(sprite->active);
  EXPECT_TRUE(sprite->rotateByDirection);
  EXPECT_FALSE(sprite->deadly);
  EXPECT_FALSE(sprite->removeMe);
  EXPECT_EQ(sprite->deflectDirection, data::DirectionNone);
  // The sprite's type link is weak, so the sprite does not own its kind.
  EXPECT_EQ(sprite->type.lock(), kind);
}

// Each randomized field is expected to be base minus half the variance plus variance times one
// uniform draw. For speedX 100 with variance 40 that is 80 + 40u, which lies in 80 to 120. For
// rotSpeed 0 with variance 720 it is -360 + 720u.
TEST_F(TrapSprites, DrawSpeedsSpinAndAngleInThatOrderFromTheSharedSource) {
  kind->speedX = 100;
  kind->speedXVariance = 40;
  kind->speedY = 50;
  kind->speedYVariance = 10;
  kind->rotSpeed = 0;
  kind->rotSpeedVariance = 720;
  kind->angle = 30;
  kind->angleVariance = 20;
  auto& random = os::Random::instance();
  random.seed(2024);
  // Four draws, one per field, taken in the order speedX, speedY, rotSpeed, angle, which is the
  // order createSprite is expected to consume them.
  const double u[4] = {random.uniform(), random.uniform(), random.uniform(), random.uniform()};
  // Reseeding replays the same four values, so createSprite sees exactly the draws recorded in u.
  random.seed(2024);
  auto sprite = kind->createSprite();
  // The expectation is computed in double and then rounded to float, matching a float field.
  EXPECT_FLOAT_EQ(sprite->speedX, static_cast<float>(80.0 + 40.0 * u[0]));
  EXPECT_FLOAT_EQ(sprite->speedY, static_cast<float>(45.0 + 10.0 * u[1]));
  EXPECT_FLOAT_EQ(sprite->rotSpeed, static_cast<float>(-360.0 + 720.0 * u[2]));
  EXPECT_FLOAT_EQ(sprite->shootingAngle, static_cast<float>(20.0 + 20.0 * u[3]));

  // Many sprites from the unseeded stream check that the bounds hold, not just one drawn value.
  for (int i = 0; i < 2000; ++i) {
    float speedX = kind->createSprite()->speedX;
    ASSERT_GE(speedX, 80.0f);
    // The sum is rounded to a float, so the top of the spread can be reached.
    ASSERT_LE(speedX, 120.0f);
  }
}

// ---- Shaders --------------------------------------------------------------------------------------------------

constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";
// GLES2 fragment shaders have no default float precision, so the precision line is needed for this
// shader to compile.
constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }
)";

// Shaders pair by base name, with the extension case ignored, so glow.VSH pairs with glow.fsh.
// lonely has no fragment half. broken fails to compile. alpha is expected to give no program even
// though it has both halves beside an extra .abc file.
TEST_F(GLAssets, ShadersPairByBaseNameAndOpenTheListedFiles) {
  TemporaryBundle bundle;
  bundle.write("Shaders/glow.VSH", kVertexShader);
  bundle.write("Shaders/glow.fsh", kFragmentShader);
  bundle.write("Shaders/lonely.vsh", kVertexShader);
  bundle.write("Shaders/alpha.abc", "");
  bundle.write("Shaders/alpha.fsh", kFragmentShader);
  bundle.write("Shaders/alpha.vsh", kVertexShader);
  bundle.write("Shaders/broken.fsh", "this is not GLSL");
  bundle.write("Shaders/broken.vsh", kVertexShader);

  data::AssetManager assets;
  assets.loadShaders();
  // The flag is set even though three of the four base names produced no program.
  EXPECT_TRUE(assets.isLoaded(data::AssetManager::LoadFlag::shaders));

  auto& cache = engine::ShaderCache::instance();
  auto glow = cache.programForKey("glow");
  ASSERT_TRUE(glow);
  EXPECT_TRUE(glow->linked());
  // The expected locations are fixed and differ from declaration order, where a_texCoord comes
  // before a_color.
  EXPECT_EQ(glGetAttribLocation(glow->program(), "a_position"), 0);
  EXPECT_EQ(glGetAttribLocation(glow->program(), "a_color"), 1);
  EXPECT_EQ(glGetAttribLocation(glow->program(), "a_texCoord"), 2);
  EXPECT_FALSE(cache.programForKey("lonely"));
  EXPECT_FALSE(cache.programForKey("alpha"));
  EXPECT_FALSE(cache.programForKey("broken"));
}

// The bundle is empty, so there is no Shaders folder. The missing folder is only logged, and the
// shaders still count as loaded.
TEST_F(GLAssets, NoShaderFolderIsLoggedAndCountsAsLoaded) {
  TemporaryBundle bundle;
  data::AssetManager assets;
  // Created before the call so that it catches the line loadShaders logs.
  testing_support::LogCapture log;
  assets.loadShaders();
  EXPECT_TRUE(log.contains("No files in Shaders, error: "));
  EXPECT_TRUE(assets.isLoaded(data::AssetManager::LoadFlag::shaders));
}

// ---- Atlases, batch nodes, render textures -------------------------------------------------------------------

class Atlases : public GLAssets {
 protected:
  // Each atlas gets a frame list naming one 4 by 4 frame, name_frame, in a texture called
  // name.pvr.ccz, plus the compressed texture bytes under that name.
  void SetUp() override {
    GLAssets::SetUp();
    // Copying each literal into a std::string lets name + "_frame" concatenate.
    for (const std::string name : {"layers", "clouds"}) {
      render_testing::AtlasFrame frame{name + "_frame", engine::Rect(0, 0, 4, 4), false, {}, engine::Size(4, 4)};
      bundle.write("Atlases/" + name + ".plist",
                   render_testing::frameListXml({frame}, name + ".pvr.ccz", engine::Size(4, 4)));
      bundle.write("Atlases/" + name + ".pvr.ccz", render_testing::pvrCczBytes(solid(4, 4), false));
    }
  }

  // An atlas counts as loaded only if both its frame and its texture are cached. The EXPECT fails
  // the test when just one of them is present.
  static bool loaded(const std::string& name) {
    bool frame = engine::SpriteFrameCache::instance().spriteFrameByName(name + "_frame") != nullptr;
    bool texture = engine::TextureCache::instance().textureForKey("Atlases/" + name + ".pvr.ccz") != nullptr;
    EXPECT_EQ(frame, texture) << name;
    return frame;
  }

  // A fixture member, so the redirected bundle folder and its files last through the whole test
  // body.
  TemporaryBundle bundle;
};

// The bare name, the full plist path and the texture file name are all expected to count against
// the same key, Atlases/layers.plist. The count goes 1, 2, 1, 0. Unregistering at 0 only logs and
// stays at 0. An unknown name logs and gets no entry. Registering again reloads.
TEST_F(Atlases, LoadOnTheFirstRegistrationAndUnloadWithTheLastUser) {
  struct Step {
    bool registering;
    const char* name;
    bool loaded;
    int count;
    const char* log;
  } steps[] = {
      {true, "layers", true, 1, ""},
      {true, "Atlases/layers.plist", true, 2, ""},
      {false, "layers.pvr.ccz", true, 1, ""},
      {false, "layers", false, 0, ""},
      {false, "layers", false, 0, "Error unregistering atlas Atlases/layers.plist: Atlas already unregistered"},
      {false, "ghost", false, 0, "Error unregistering atlas Atlases/ghost.plist: Atlas not registered"},
      {true, "layers", true, 1, ""},
  };
  data::AssetManager assets;
  int index = 0;
  for (const auto& step : steps) {
    // A fresh capture each step, so only that step's lines are compared.
    testing_support::LogCapture log;
    if (step.registering) {
      assets.registerAtlas(step.name);
    } else {
      assets.unregisterAtlas(step.name);
    }
    // Placed after the call, but it still labels every expectation below it in this iteration.
    SCOPED_TRACE("step " + std::to_string(index++));
    EXPECT_EQ(loaded("layers"), step.loaded);
    EXPECT_EQ(assets.registeredAtlases()["Atlases/layers.plist"], step.count);
    // An empty log text in the table means the step must log nothing at all.
    if (*step.log) {
      EXPECT_THAT(log.lines(), testing::ElementsAre(step.log));
    } else {
      EXPECT_THAT(log.lines(), testing::IsEmpty());
    }
  }
  // The failed unregister of ghost added no entry to the map.
  EXPECT_FALSE(assets.registeredAtlases().count("Atlases/ghost.plist"));
  assets.unregisterAllAtlases();
  EXPECT_FALSE(loaded("layers"));
}

// Registering layers twice still drops it in one call. The entries stay in the map with count 0
// rather than being erased.
TEST_F(Atlases, UnregisterAllDropsEveryAtlasWhateverItsCount) {
  data::AssetManager assets;
  assets.registerAtlas("layers");
  assets.registerAtlas("layers");
  assets.registerAtlas("clouds");
  assets.unregisterAllAtlases();
  EXPECT_FALSE(loaded("layers"));
  EXPECT_FALSE(loaded("clouds"));
  EXPECT_EQ(assets.registeredAtlases(),
            (std::map<std::string, int>{{"Atlases/clouds.plist", 0}, {"Atlases/layers.plist", 0}}));
}

// No atlas is registered first; the batch node finds its texture by the image path alone. While a
// node has no parent, the same node is handed back with its children cleared. Once it is placed
// under a stage, a new node is made instead.
TEST_F(Atlases, BatchNodesAreReusedWhileOffStage) {
  data::AssetManager assets;
  const std::string image = "Atlases/layers.pvr.ccz";
  auto first = assets.batchNodeForAtlas(image);
  ASSERT_TRUE(first);
  first->addChild(engine::Sprite::createWithTexture(first->texture()));
  auto again = assets.batchNodeForAtlas(image);
  EXPECT_EQ(again, first);
  // The sprite added above was removed when the node was handed out again.
  EXPECT_TRUE(again->children().empty());
  EXPECT_EQ(again->texture(), engine::TextureCache::instance().textureForKey(image));

  auto stage = engine::Node::create();
  // Giving the node a parent takes it out of reuse.
  stage->addChild(first);
  auto other = assets.batchNodeForAtlas(image);
  ASSERT_TRUE(other);
  EXPECT_NE(other, first);
}

// Each request while none are free gives a new texture. setTexture(t, false) returns t to the pool
// of its size, and the next request of that size takes it back.
TEST_F(GLAssets, RenderTexturesComeBackToTheirPool) {
  data::AssetManager assets;
  auto first = assets.renderTextureOfSize(16, 8);
  auto second = assets.renderTextureOfSize(16, 8);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  assets.setTexture(first, false);
  EXPECT_EQ(assets.renderTextureOfSize(16, 8), first);
  // The returned texture was taken by the previous request, so this one gets a different texture.
  EXPECT_NE(assets.renderTextureOfSize(16, 8), first);

  // A texture of a size without a pool is ignored.
  auto foreign = engine::RenderTexture::create(10, 10);
  assets.setTexture(foreign, false);
  // The request for 10 by 10 must not hand back the texture that was refused.
  EXPECT_NE(assets.renderTextureOfSize(10, 10), foreign);

  // After the pools are cleared, the test expects second to be handed back by the next request of
  // its size.
  assets.clearRenderTextureCaches();
  assets.setTexture(second, false);  // a pooled size again: joins the free ones
  EXPECT_EQ(assets.renderTextureOfSize(16, 8), second);
}

// Passing true marks a texture used, and passing false moves it to the unused list.
// getUnusedTexture takes it off that list.
TEST_F(GLAssets, APoolTakesInOnlyTexturesOfItsSize) {
  data::RenderTextureCache pool(engine::Size(16, 8));
  auto fitting = engine::RenderTexture::create(16, 8);
  // Same area as the pool but with swapped sides. Being refused shows that width and height are
  // compared one by one.
  auto other = engine::RenderTexture::create(8, 16);
  pool.setTexture(other, true);
  pool.setTexture(fitting, true);
  EXPECT_EQ(pool.usedCount(), 1u);
  pool.setTexture(fitting, false);
  EXPECT_EQ(pool.usedCount(), 0u);
  EXPECT_EQ(pool.unusedCount(), 1u);
  EXPECT_EQ(pool.getUnusedTexture(), fitting);
  EXPECT_EQ(pool.unusedCount(), 0u);
}

}  // namespace
