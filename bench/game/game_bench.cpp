// The game layer during a run on the retina tall phone (640 x 1136 pixels) with the baked bundle, on the
// shell's headless GLES2 context (llvmpipe):
//   - BM_UpdateStepWith40Traps: the layer's ordered per-frame step with 40 traps in flight (half of them with
//     trails), plus the engine's action step that fades and removes the trails it spawns, the goal being under
//     0.2 ms;
//   - BM_RunFrame: a whole director frame (actions, skeletons, the step, drawing, glFinish) of the same run;
//     "fps" is frames per second and "draw_calls" the GL draw calls of one frame. batched:1 is the game as it
//     runs; batched:0 draws every quad alone, as the engine did before it batched them, for comparison.
//     Measured on llvmpipe: 13-14 calls batched against 145-182 quad by quad (the trails vary); 3.25 ms
//     (308 fps) against 3.34 ms (300 fps), and with llvmpipe on one thread (LP_NUM_THREADS=0) 17-19 ms
//     against 19-21 ms.
// Traps fly slowly above the ninja's reach, and are put back every 600 frames so that 40 are always in flight.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/quad_batcher.h"
#include "engine/scene.h"
#include "game/game_assets.h"
#include "game/ninja_game.h"
#include "os/paths.h"
#include "profile/game_manager.h"
#include "shell/shell.h"

namespace {

constexpr int kTraps = 40;
constexpr int kFramesBetweenRefills = 600;
constexpr float kDt = 1.0f / 60;

// The layer with a run in progress and its traps opened to the benchmark.
class BenchGame : public game::NinjaGame {
 public:
  void startQuietRun() {
    engine::Touch touch;
    touch.location = {_windowSize.width * 0.75f, _windowSize.height / 2};
    touchBegan(touch);
    touchEnded(touch);
    _trapShooters.clear();
    _bambooFalls = false;  // he may stand as long as the benchmark runs
  }

  // Puts 40 traps of the catalogue's first kinds in flight across the upper screen, half of them leaving trails.
  void refillTraps() {
    for (const auto& trap : _traps) trap->removeFromParent();
    _traps.clear();
    const auto& kinds = data::AssetManager::instance().traps();
    for (int i = 0; i < kTraps; ++i) {
      auto trap = kinds[i % 4]->createSprite();
      const bool fromLeft = i % 2 == 0;
      trap->setPosition(fromLeft ? 20.0f + 7 * i : _windowSize.width - 20 - 7 * i, 330 + 4.0f * i);
      trap->speedX = fromLeft ? 25 : -25;
      trap->speedY = trap->gravity = trap->horizontalGravity = 0;
      _gameParallax->addChild(trap, 10);
      _traps.push_back(trap);
    }
  }
};

struct Game {
  std::shared_ptr<BenchGame> layer;
  engine::GLRenderer renderer;
};

bool loadOnce() {
  static bool loaded = false;
  if (loaded) return true;
  if (!shell::Shell::instance().openHeadless(*os::deviceProfileNamed("phone-tall"))) return false;
  os::Paths::setBundleDir(ZORPA_BUNDLE_DIR);
  loadGameAssets();
  profile::GameManager::instance().setupNewGame();
  profile::GameManager::instance().localPlayer()->runBefore = true;
  loaded = true;
  return true;
}

std::unique_ptr<Game> startGame(bool draw) {
  auto game = std::make_unique<Game>();
  auto scene = engine::Scene::create();
  game->layer = std::make_shared<BenchGame>();
  game->layer->init();
  scene->addChild(game->layer);
  engine::Director& director = engine::Director::instance();
  director.setRenderer(draw ? &game->renderer : nullptr);
  director.runWithScene(scene);
  director.mainLoop(0);
  game->layer->startQuietRun();
  game->layer->refillTraps();
  return game;
}

void stopGame() {
  engine::Director::instance().end();
  engine::Director::instance().mainLoop(0);
  engine::Director::instance().setRenderer(nullptr);
}

void BM_UpdateStepWith40Traps(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame(false);
  engine::ActionManager& actions = engine::Director::instance().actionManager();
  int frame = 0;
  for (auto _ : state) {
    actions.update(kDt);
    game->layer->update(kDt);
    if (++frame % kFramesBetweenRefills == 0) {
      state.PauseTiming();
      game->layer->refillTraps();
      state.ResumeTiming();
    }
  }
  stopGame();
}

void BM_RunFrame(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame(true);
  engine::gl::setQuadBatching(state.range(0) != 0);
  shell::Shell& shell = shell::Shell::instance();
  engine::Director& director = engine::Director::instance();
  int frame = 0;
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, shell.deviceFramebuffer());
    director.mainLoop(kDt);
    glFinish();
    if (++frame % kFramesBetweenRefills == 0) game->layer->refillTraps();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(game->renderer.drawCallsLastFrame());
  engine::gl::setQuadBatching(true);
  stopGame();
}

BENCHMARK(BM_UpdateStepWith40Traps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
