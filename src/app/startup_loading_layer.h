#pragma once
// The first scene: the splash and an animated "Loading..." text while every service and all game data load
// on the background queue; then the game scene takes over.
#include <functional>
#include <memory>
#include <string>

#include "engine/label_ttf.h"
#include "nodes/basic_layer.h"

namespace app {

class StartupLoadingLayer : public nodes::BasicLayer {
 public:
  using SceneFactory = std::function<std::shared_ptr<engine::Scene>()>;

  // A scene holding one new loading layer; making it already starts the loading operation. The factory
  // builds the game scene once loading is done.
  static std::shared_ptr<engine::Scene> scene(SceneFactory gameScene);
  explicit StartupLoadingLayer(SceneFactory gameScene);

  void onEnter() override;
  void update(float dt) override;

  // The loading operation, on the background thread.
  void dataLoading();
  void loadingDone();
  void runGame();

  bool isLoadingDone() const { return loadingDone_; }
  const std::shared_ptr<engine::LabelTTF>& infoLabel() const { return infoLabel_; }

 private:
  void init();

  SceneFactory gameScene_;
  std::string loadingString_;
  std::shared_ptr<engine::LabelTTF> infoLabel_;
  float timer_ = 0;
  bool loadingDone_ = false;
};

}  // namespace app
