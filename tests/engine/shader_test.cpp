// Shader programs and the GL state cache: failures are logged with the program's name and the GL log, the
// built-in attributes sit at their fixed indices, and GL state changed behind the cache does not leak into
// the next frame.
#include <gtest/gtest.h>

#include "engine/gl_state.h"
#include "engine/render_fixture.h"
#include "engine/shader_cache.h"
#include "engine/sprite.h"
#include "support/log_capture.h"

namespace {

// Every attribute feeds gl_Position or a varying, so the linker keeps all three active and
// glGetAttribLocation can report each of them.
const char* kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main() { gl_Position = u_MVPMatrix * a_position + vec4(a_texCoord, 0.0, 0.0); v_color = a_color; })";
const char* kFragment = R"(precision lowp float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; })";

class Shaders : public render_testing::RenderTest {};

// createStandard binds a_position, a_color and a_texCoord to indices 0, 1 and 2. The three
// standard programs are found in the cache by key, and an unknown key gives nothing.
TEST_F(Shaders, BuiltInAttributesAreBoundToFixedIndices) {
  auto program = engine::ShaderProgram::createStandard("custom", kVertex, kFragment);
  ASSERT_TRUE(program);
  EXPECT_EQ(glGetAttribLocation(program->program(), "a_position"), 0);
  EXPECT_EQ(glGetAttribLocation(program->program(), "a_color"), 1);
  EXPECT_EQ(glGetAttribLocation(program->program(), "a_texCoord"), 2);
  for (const char* key :
       {engine::kShaderPositionTextureColor, engine::kShaderPositionColor, engine::kShaderPositionUColor}) {
    EXPECT_TRUE(engine::ShaderCache::instance().programForKey(key)) << key;
  }
  EXPECT_FALSE(engine::ShaderCache::instance().programForKey("absent"));
}

// The vertex case reads an undeclared name and the fragment case multiplies by one. In the link
// case the fragment shader reads a varying the vertex shader never writes, so both stages compile
// but the program cannot link.
TEST_F(Shaders, FailuresAreOneLogLineWithNameAndGLLog) {
  const struct {
    const char* what;
    const char* vertex;
    const char* fragment;
    const char* expected;
  } cases[] = {
      {"vertex", "void main() { gl_Position = undefinedThing; }", kFragment, "vertex shader does not compile"},
      {"fragment", kVertex, "void main() { gl_FragColor = vec4(1.0) * oops; }", "fragment shader does not compile"},
      {"link", kVertex,
       "precision lowp float;\nvarying vec3 v_missing;\nvoid main() { gl_FragColor = vec4(v_missing, 1.0); }",
       "does not link"},
  };
  for (const auto& c : cases) {
    // The capture is fresh for each case, so each case must produce exactly one line of its own.
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::ShaderProgram::createStandard("broken_program", c.vertex, c.fragment)) << c.what;
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    const std::string line = log.lines()[0];
    EXPECT_NE(line.find("broken_program"), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    // At least four characters must follow the expected phrase; these are the GL log appended
    // after it.
    EXPECT_GT(line.size(), line.find(c.expected) + std::string(c.expected).size() + 3) << "no GL log: " << line;
  }
  testing_support::LogCapture log;
  // Files that cannot be read still fail, with a line naming the program.
  EXPECT_FALSE(engine::ShaderProgram::createFromFiles("from_files", "/absent/a.vsh", "/absent/a.fsh"));
  EXPECT_TRUE(log.contains("from_files"));
}

TEST_F(Shaders, AShaderFileThatDoesNotCompileIsNamedBesideItsProgram) {
  const std::string folder = std::string(ZORPA_TEST_FIXTURES) + "/shaders/";
  testing_support::LogCapture log;
  EXPECT_FALSE(engine::ShaderProgram::createFromFiles("overdrive", folder + "good.vsh", folder + "cut_short.fsh"));
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string line = log.lines()[0];
  // An rfind from position 0 can match only a prefix, so the line must begin with the program
  // name, the stage and the file path, followed by the GL log.
  EXPECT_EQ(
      line.rfind("#Error: shader program overdrive: fragment shader " + folder + "cut_short.fsh does not compile: ", 0),
      0u)
      << line;
}

// The half-transparent white sprite is drawn once. GL is then left with another program, no
// texture, a ONE, ZERO blend and the texture-coordinate array off. The second frame must still
// match the first exactly: a full-alpha grey at (20, 20).
TEST_F(Shaders, StateChangedBehindTheCacheDoesNotReachTheNextFrame) {
  auto sprite = engine::Sprite::createWithTexture(
      engine::Texture2D::create(render_testing::solidImage(8, 8, {255, 255, 255, 128})));
  sprite->setPosition(20, 20);
  const auto before = drawFrame(sprite);
  // What a blit between frames leaves behind: another program, texture, blend and attributes.
  auto other = engine::ShaderProgram::createStandard("other", kVertex, kFragment);
  ASSERT_TRUE(other);
  glUseProgram(other->program());
  glBindTexture(GL_TEXTURE_2D, 0);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisableVertexAttribArray(engine::kVertexAttribTexCoords);
  const auto after = drawFrame(sprite);
  EXPECT_TRUE(render_testing::nearColor(after.at(20, 20), before.at(20, 20), 0));
  EXPECT_TRUE(render_testing::nearColor(after.at(20, 20), {128, 128, 128, 255}));
}

TEST_F(Shaders, BlendCacheSkipsOnlyRealRepeats) {
  // Invalidating first makes the next call reach GL, whatever earlier tests left in the cache.
  engine::gl::invalidateStateCache();
  engine::gl::blendFunc(engine::BlendFunc::additive());
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(destination, GL_ONE);
  // Additive has already enabled blending, so these two calls check that disabling it and then
  // turning it back on with a new source factor both reach GL.
  engine::gl::blendFunc(engine::BlendFunc::disabled());
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  engine::gl::blendFunc(engine::BlendFunc::premultiplied());
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  EXPECT_EQ(source, GL_ONE);
}

}  // namespace
