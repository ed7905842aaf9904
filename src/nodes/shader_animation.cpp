/*
 * A skeleton drawn plainly until enableCustomValueShader, then through drawWithCustomValues with
 * its current shader program.
 */
#include "nodes/shader_animation.h"

namespace nodes {

std::shared_ptr<ShaderAnimation> ShaderAnimation::skeletonWithFile(const std::string& file, float scale) {
  return createWithFile<ShaderAnimation>(file, scale);
}

void ShaderAnimation::draw(engine::Renderer& renderer) {
  if (!customDrawEnabled()) {
    SkeletonNode::draw(renderer);
    return;
  }
  drawWithCustomValues(shaderProgram().get(), [&] { SkeletonNode::draw(renderer); });
}

}  // namespace nodes
