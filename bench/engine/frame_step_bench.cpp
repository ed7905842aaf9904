// One frame step of the director (main queue, scheduler, actions; no drawing) with 500 nodes on stage, each
// running two actions: an eased back-and-forth move and a spin, both repeating for ever.
#include <benchmark/benchmark.h>

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

void BM_FrameStep500NodesTwoActions(benchmark::State& state) {
  engine::Director& director = engine::Director::instance();
  auto scene = engine::Scene::create();
  director.runWithScene(scene);
  director.mainLoop(0);
  for (int i = 0; i < 500; ++i) {
    auto node = engine::Node::create();
    node->setPosition(static_cast<float>(i % 32) * 10, static_cast<float>(i / 32) * 10);
    scene->addChild(node);
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseInOut::create(engine::MoveBy::create(1.1f, {20, 0}), 2),
                                  engine::EaseInOut::create(engine::MoveBy::create(1.1f, {-20, 0}), 2)})));
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.7f, 360)));
  }
  for (auto _ : state) {
    director.mainLoop(1.0 / 60);
  }
  benchmark::DoNotOptimize(scene->children().front()->position());
  director.end();
}
BENCHMARK(BM_FrameStep500NodesTwoActions);

}  // namespace
