#pragma once
// A sprite drawn with a custom shader program fed with custom values and an optional mask (see
// nodes/custom_shader_values.h): the plain-sprite counterpart of the skeleton's ShaderAnimation. Give it its
// program, then enableCustomValueShader(); before that it draws like any sprite. Its custom values reach the
// program only through its own draw, so a shader sprite inside a sprite batch node draws without them.
#include <memory>
#include <string>

#include "engine/sprite.h"
#include "nodes/custom_shader_values.h"

namespace framework::widgets {

class ShaderSprite : public engine::Sprite, public nodes::CustomShaderValues {
 public:
  // The engine sprite's factories, making shader sprites.
  static std::shared_ptr<ShaderSprite> create();
  static std::shared_ptr<ShaderSprite> createWithTexture(std::shared_ptr<engine::Texture2D> texture);
  static std::shared_ptr<ShaderSprite> createWithTexture(std::shared_ptr<engine::Texture2D> texture, engine::Rect rect);
  static std::shared_ptr<ShaderSprite> createWithSpriteFrame(std::shared_ptr<engine::SpriteFrame> frame);
  // Null, with one log line, when the frame cache or the texture cache has nothing under the name.
  static std::shared_ptr<ShaderSprite> createWithSpriteFrameName(const std::string& name);
  static std::shared_ptr<ShaderSprite> create(const std::string& imageFile);

  // Looks up the five uniforms in the sprite's current shader program and switches custom drawing on.
  void enableCustomValueShader() { lookUpCustomUniforms(shaderProgram().get()); }

  void draw(engine::Renderer& renderer) override;
};

}  // namespace framework::widgets
