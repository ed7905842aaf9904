// 2000 sprites showing frames of one atlas, drawn on the retina tall phone (640 x 1136 pixels) on the headless
// GLES2 context: as children of one sprite batch node, as plain sprites (which the engine batches by itself),
// and as plain sprites with batching off, one call each. Each iteration is one whole frame (clear, visit, draw,
// glFinish); "fps" is frames per second and "draw_calls" the calls of one frame. Measured: 5.98 ms under the batch
// node, 5.53 ms as plain sprites (both one call), 6.47 ms quad by quad (2000 calls).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/quad_batcher.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame.h"
#include "os/device.h"
#include "os/random.h"
#include "shell/shell.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kFramesPerSide = 8;  // an atlas of 8 x 8 frames of 32 x 32 pixels

std::shared_ptr<engine::Texture2D> makeAtlas() {
  engine::Image image;
  image.width = image.height = kFramesPerSide * 32;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int fx = x % 32 - 16, fy = y % 32 - 16;
      const bool inside = fx * fx + fy * fy < 15 * 15;  // a disc per frame
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 160;
      p[3] = inside ? 255 : 0;
    }
  }
  return engine::Texture2D::create(std::move(image));
}

void fill(engine::Node& parent, const std::shared_ptr<engine::Texture2D>& atlas) {
  os::Random& random = os::Random::instance();
  random.seed(2000);
  const engine::Size window = engine::Director::instance().winSize();
  for (int i = 0; i < kSprites; ++i) {
    const int frame = static_cast<int>(random.below(kFramesPerSide * kFramesPerSide));
    auto sprite = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(
        atlas, {float(frame % kFramesPerSide) * 32, float(frame / kFramesPerSide) * 32, 32, 32}, false, {}, {32, 32}));
    sprite->setPosition(static_cast<float>(random.uniform() * window.width),
                        static_cast<float>(random.uniform() * window.height));
    sprite->setRotation(static_cast<float>(random.uniform() * 360));
    parent.addChild(sprite);
  }
}

void drawFrames(benchmark::State& state, bool batchNode, bool quadBatching) {
  shell::Shell& shell = shell::Shell::instance();
  if (!shell.openHeadless(*os::deviceProfileNamed("phone-tall"))) {
    state.SkipWithError("no headless GLES2 context");
    return;
  }
  auto atlas = makeAtlas();
  std::shared_ptr<engine::Node> root =
      batchNode ? std::static_pointer_cast<engine::Node>(engine::SpriteBatchNode::createWithTexture(atlas, kSprites))
                : engine::Node::create();
  fill(*root, atlas);
  engine::GLRenderer renderer;
  engine::gl::setQuadBatching(quadBatching);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, shell.deviceFramebuffer());
    renderer.beginFrame({0, 0, 0, 1});
    root->visit(renderer);
    renderer.endFrame();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(renderer.drawCallsLastFrame());
  engine::gl::setQuadBatching(true);
}

void BM_2000SpritesOneBatchNode(benchmark::State& state) { drawFrames(state, true, true); }
void BM_2000SpritesPlain(benchmark::State& state) { drawFrames(state, false, true); }
void BM_2000SpritesPlainQuadByQuad(benchmark::State& state) { drawFrames(state, false, false); }
BENCHMARK(BM_2000SpritesOneBatchNode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_2000SpritesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_2000SpritesPlainQuadByQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
