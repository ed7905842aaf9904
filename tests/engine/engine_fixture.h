#pragma once
// Shared by the engine tests: a fixture that gives each test a clean director with a running scene, and a
// renderer that records what a visit draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine_test {

// A node that records its draws and updates into a shared log by name.
class TraceNode : public engine::Node {
 public:
  TraceNode(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void draw(engine::Renderer&) override { log_->push_back(name_); }
  void update(float) override { log_->push_back(name_); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class RecordingRenderer : public engine::Renderer {
 public:
  void beginFrame(const engine::Color4F&) override { ++frames; }
  void endFrame() override {}
  int frames = 0;
};

// Each test starts with an empty director running a fresh scene that is already on stage.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    director().end();
    scene = engine::Scene::create();
    director().runWithScene(scene);
    director().mainLoop(0);
  }
  void TearDown() override {
    director().setRenderer(nullptr);
    director().end();
  }
  static engine::Director& director() { return engine::Director::instance(); }
  // One frame of dt seconds.
  static void step(float dt) { director().mainLoop(dt); }
  static void steps(int count, float dt) {
    for (int i = 0; i < count; ++i) step(dt);
  }

  std::shared_ptr<engine::Scene> scene;
};

}  // namespace engine_test
