// The game layer's screens and scenery on the retina tall phone (640 x 1136 pixels) with the baked bundle, on the
// shell's headless GLES2 context (llvmpipe):
//   - BM_DrawHighScores: settling a run on the score screen (five high-score rows, the best combo, the
//     your-score panel with a medal, the next tip) after the settling of the run before, as after every run but
//     a session's first: the outlined labels that show what they showed before take their images back, the others
//     are baked into render textures; it runs once per run, in one frame, so it should stay well under a frame
//     (16.7 ms); "waits" counts the main thread's voluntary context switches per settling, where it waits on the
//     GL's threads (or a lock);
//   - BM_DrawHighScoresFirstTime: the same for a session's first score screen, when no outlined label's image is
//     kept from a settling before: madeAhead:1 as the game does it, after the frames of the shortest fall into
//     the pond (16) made one label each ahead (not timed here: BM_MakeScoreScreenLabelAhead is a frame's share);
//     madeAhead:0 with every label stamped anew in the settling, as before labels were made ahead;
//   - BM_MakeScoreScreenLabelAhead: what making one of the first score screen's labels adds to a frame of the
//     fall into the pond, over the screen's labels in turn ("slowest": the costliest one, in ms);
//   - BM_UpdateCloudsFullSky: the cloud step when the sky has no free band for the wanted clouds, the costliest
//     case (500 height draws every frame);
//   - BM_ScoreScreenFrame: a whole director frame of the score screen (scenery, panels, buttons, pulsing texts,
//     the medal), with frames per second and draw calls; batched:0 draws every quad alone, for comparison
//     (measured: 34 calls and 5.46 ms batched, 74 calls and 5.66 ms quad by quad, while every label, panel and
//     button had a texture of its own; with them on the image atlas's page, 12 calls);
//   - BM_RunFrame: a whole frame of a quiet run (no traps), the rate the score screen is to match, measured in
//     the same process under the same load.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "engine/quad_batcher.h"
#include "engine/scene.h"
#include "game/game_assets.h"
#include "game/ninja_game.h"
#include "nodes/outlined_image_cache.h"
#include "os/paths.h"
#include "profile/game_manager.h"
#include "shell/shell.h"

namespace {

constexpr float kDt = 1.0f / 60;

class BenchGame : public game::NinjaGame {
 public:
  // The end of a run that enters the high scores with a new best combo and a silver medal.
  void endRun() {
    auto player = profile::GameManager::instance().localPlayer();
    player->highScores.clear();
    for (int s : {420, 260, 180, 90, 40}) player->highScores.push_back(profile::ScoreItem::scoreWithInt(s));
    player->longestCombo = 12;
    _score = 300;
    _longestCombo = 14;
  }
  void showScoreScreen() {
    endRun();
    enterMainMenu();
  }
  // A run that lasts as long as the benchmark: no shooters, a pole that stays up.
  void startQuietRun() {
    startNewGame();
    _trapShooters.clear();
    _bambooFalls = false;
  }
  // The run over and the ninja falling: the frames in which labels are made ahead.
  void loseTheRun() {
    endRun();
    _state = game::GameStateLost;
  }
  void settleRun() {
    endRun();
    drawHighScores();
  }
  // As if no score screen had been shown before: the labels go, and no image of theirs is kept.
  void forgetScoreScreen() {
    for (int tag : {kHighScorePanelTag, kYourScorePanelTag, kTipBarTag})
      _scoreScreenNode->getChildByTag(tag)->removeAllChildren();
    nodes::OutlinedImageCache::instance().clear();
    _labelsMadeAhead.clear();
    _scoreScreenShown = false;
  }
  // The frames of the shortest fall into the pond (from the sunk pole: 16), each making a label ahead as the
  // game's frame step does.
  void fallIntoThePond() {
    loseTheRun();
    for (int frame = 0; frame < 16; ++frame) makeScoreScreenLabelsAhead();
  }
  bool allLabelsMadeAhead() const { return _labelsMadeAhead.size() == nextScoreScreenLabels().size(); }
  void letGoOfLabelsMadeAhead() {
    _labelsMadeAhead.clear();
    nodes::OutlinedImageCache::instance().clear();
  }
  void makeALabelAhead() { makeScoreScreenLabelsAhead(); }
  // More clouds wanted than the sky's band can hold.
  void wantAFullSky() { _cloudCount = 40; }
  void stepClouds() { updateClouds(kDt); }
};

bool loadOnce() {
  static bool loaded = false;
  if (loaded) return true;
  if (!shell::Shell::instance().openHeadless(*os::deviceProfileNamed("phone-tall"))) return false;
  os::Paths::setBundleDir(ZORPA_BUNDLE_DIR);
  loadGameAssets();
  profile::GameManager::instance().setupNewGame();
  loaded = true;
  return true;
}

struct Game {
  std::shared_ptr<BenchGame> layer;
  engine::GLRenderer renderer;
};

std::unique_ptr<Game> startGame() {
  auto game = std::make_unique<Game>();
  auto scene = engine::Scene::create();
  game->layer = std::make_shared<BenchGame>();
  game->layer->init();
  scene->addChild(game->layer);
  engine::Director& director = engine::Director::instance();
  director.setRenderer(&game->renderer);
  director.runWithScene(scene);
  director.mainLoop(0);
  return game;
}

void stopGame() {
  engine::Director::instance().end();
  engine::Director::instance().mainLoop(0);
  engine::Director::instance().setRenderer(nullptr);
}

enum class Settling { AfterAnother, FirstMadeAhead, FirstAllStamped };

void settleRuns(benchmark::State& state, Settling settling) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame();
  game->layer->showScoreScreen();
  long waits = 0;  // in the settlings only, not in the work before them
  for (auto _ : state) {
    if (settling != Settling::AfterAnother) {
      state.PauseTiming();
      game->layer->forgetScoreScreen();
      if (settling == Settling::FirstMadeAhead) game->layer->fallIntoThePond();
      glFinish();
      state.ResumeTiming();
    }
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    game->layer->settleRun();
    glFinish();
    getrusage(RUSAGE_THREAD, &after);
    waits += after.ru_nvcsw - before.ru_nvcsw;
  }
  state.counters["waits"] = static_cast<double>(waits) / static_cast<double>(state.iterations());
  stopGame();
}

void BM_DrawHighScores(benchmark::State& state) { settleRuns(state, Settling::AfterAnother); }
void BM_DrawHighScoresFirstTime(benchmark::State& state) {
  settleRuns(state, state.range(0) != 0 ? Settling::FirstMadeAhead : Settling::FirstAllStamped);
}

void BM_MakeScoreScreenLabelAhead(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame();
  game->layer->showScoreScreen();
  game->layer->forgetScoreScreen();
  game->layer->loseTheRun();
  double slowest = 0;
  for (auto _ : state) {
    // Once all are made, they are let go of and made again.
    if (game->layer->allLabelsMadeAhead()) {
      state.PauseTiming();
      game->layer->letGoOfLabelsMadeAhead();
      glFinish();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    game->layer->makeALabelAhead();
    glFinish();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took.count());
  }
  state.counters["slowest"] = slowest;
  stopGame();
}

void BM_UpdateCloudsFullSky(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame();
  game->layer->wantAFullSky();
  for (auto _ : state) game->layer->stepClouds();
  stopGame();
}

// Whole director frames of what the game shows, with frames per second and the draw calls of the last frame.
void measureFrames(benchmark::State& state, Game& game) {
  shell::Shell& shell = shell::Shell::instance();
  engine::Director& director = engine::Director::instance();
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, shell.deviceFramebuffer());
    director.mainLoop(kDt);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(game.renderer.drawCallsLastFrame());
}

void BM_ScoreScreenFrame(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame();
  game->layer->showScoreScreen();
  engine::gl::setQuadBatching(state.range(0) != 0);
  measureFrames(state, *game);
  engine::gl::setQuadBatching(true);
  stopGame();
}

void BM_RunFrame(benchmark::State& state) {
  if (!loadOnce()) return state.SkipWithError("no headless GLES2 context");
  auto game = startGame();
  game->layer->startQuietRun();
  measureFrames(state, *game);
  stopGame();
}

BENCHMARK(BM_DrawHighScores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawHighScoresFirstTime)
    ->ArgName("madeAhead")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MakeScoreScreenLabelAhead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateCloudsFullSky)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScoreScreenFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
