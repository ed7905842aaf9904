#pragma once
// An animated skeleton drawn with a custom shader program fed with custom values and an optional mask (see
// custom_shader_values.h). The game draws the ninja with the program "overdrive" and drives value 4 as his tint.
#include <memory>
#include <string>

#include "nodes/custom_shader_values.h"
#include "nodes/skeleton_animation_node.h"

namespace nodes {

class ShaderAnimation : public SkeletonAnimationNode, public CustomShaderValues {
 public:
  static std::shared_ptr<ShaderAnimation> skeletonWithFile(const std::string& file, float scale);

  // Looks up the five uniforms in the node's current shader program and switches custom drawing on; give the
  // node its program first.
  void enableCustomValueShader() { lookUpCustomUniforms(shaderProgram().get()); }

  void draw(engine::Renderer& renderer) override;
};

}  // namespace nodes
