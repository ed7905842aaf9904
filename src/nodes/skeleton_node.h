#pragma once
// A skeleton drawn in the scene: read from a skeleton file whose region attachments name sprite frames, scaled
// by the device ratio, each attachment drawn as a quad of its own texture, in the slots' setup order. The quads
// go through the engine's quad batcher: attachments in a row from one atlas share a draw call.
//
// A node that cannot be made is absent: skeletonWithFile gives null (and logs why); callers check.
#include <memory>
#include <string>

#include "engine/gl_state.h"
#include "engine/node.h"
#include "engine/shader_program.h"
#include "skeleton/skeleton.h"

namespace nodes {

class SkeletonNode : public engine::Node {
 public:
  // Made by initWithFile; null when the file cannot be loaded. Nothing in the game uses the plain form.
  static std::shared_ptr<SkeletonNode> skeletonWithFile(const std::string& file, float scale);

  // Reads the file (a bundle path such as "Animations/Ninja.json", or an absolute path) at scale x the
  // device's ipadRatio. False, with one "#Error: " log line naming the file and the reason, when it cannot.
  virtual bool initWithFile(const std::string& file, float scale);

  skeleton::Skeleton& skeleton() { return *skeleton_; }
  const std::shared_ptr<const skeleton::SkeletonData>& skeletonData() const { return skeletonData_; }

  engine::BlendFunc blendFunc() const { return blendFunc_; }
  void setBlendFunc(engine::BlendFunc blendFunc) { blendFunc_ = blendFunc; }
  bool premultipliedAlpha() const { return premultipliedAlpha_; }
  void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float timeScale) { timeScale_ = timeScale; }
  // Null until one is given: the engine's standard position-texture-colour program draws.
  const std::shared_ptr<engine::ShaderProgram>& shaderProgram() const { return shaderProgram_; }
  void setShaderProgram(std::shared_ptr<engine::ShaderProgram> program) { shaderProgram_ = std::move(program); }

  // Advances the skeleton's clock by dt x time scale.
  void update(float dt) override;
  void draw(engine::Renderer& renderer) override;

 protected:
  // Makes a node of the given class with initWithFile, or null.
  template <class NodeClass>
  static std::shared_ptr<NodeClass> createWithFile(const std::string& file, float scale) {
    auto node = std::make_shared<NodeClass>();
    if (!node->initWithFile(file, scale)) return nullptr;
    return node;
  }

 private:
  std::shared_ptr<const skeleton::SkeletonData> skeletonData_;
  std::unique_ptr<skeleton::Skeleton> skeleton_;
  engine::BlendFunc blendFunc_ = engine::BlendFunc::premultiplied();
  bool premultipliedAlpha_ = true;
  float timeScale_ = 1;
  std::shared_ptr<engine::ShaderProgram> shaderProgram_;
};

}  // namespace nodes
