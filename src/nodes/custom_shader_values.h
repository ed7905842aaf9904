#pragma once
// The custom values of a node drawn with a custom shader program: four vectors ("u_customValue1".."3" with two
// components, "u_customValue4" with three) and an optional mask texture ("u_mask", on texture unit 1). Shared
// by the skeleton (ShaderAnimation) and the sprite (ShaderSprite) that draw this way.
//
// Drawing order: the node's own draw, then the values. They live in the program and show from the next frame;
// the first custom draw after enabling sends them first as well, so a fresh program never draws with zeros.
#include <GLES2/gl2.h>

#include <memory>

#include "engine/shader_program.h"
#include "engine/texture2d.h"

namespace nodes {

class CustomShaderValues {
 public:
  bool customDrawEnabled() const { return _customDrawEnabled; }

  float value1x() const { return _value1x; }
  void setValue1x(float value) { _value1x = value; }
  float value1y() const { return _value1y; }
  void setValue1y(float value) { _value1y = value; }
  float value2x() const { return _value2x; }
  void setValue2x(float value) { _value2x = value; }
  float value2y() const { return _value2y; }
  void setValue2y(float value) { _value2y = value; }
  float value3x() const { return _value3x; }
  void setValue3x(float value) { _value3x = value; }
  float value3y() const { return _value3y; }
  void setValue3y(float value) { _value3y = value; }
  float value4x() const { return _value4x; }
  void setValue4x(float value) { _value4x = value; }
  float value4y() const { return _value4y; }
  void setValue4y(float value) { _value4y = value; }
  float value4z() const { return _value4z; }
  void setValue4z(float value) { _value4z = value; }
  const std::shared_ptr<engine::Texture2D>& mask() const { return _mask; }
  void setMask(std::shared_ptr<engine::Texture2D> mask) { _mask = std::move(mask); }

 protected:
  // Looks up the five uniforms in the program, in the order value 1 to 4 then mask, and switches custom drawing
  // on; nothing without a program.
  void lookUpCustomUniforms(const engine::ShaderProgram* program);
  // Draws the node through `drawSelf` with the program, then sends the values.
  template <class DrawSelf>
  void drawWithCustomValues(engine::ShaderProgram* program, DrawSelf&& drawSelf) {
    if (!customValuesSent_) {
      sendCustomValues(program);
      customValuesSent_ = true;
    }
    drawSelf();
    sendCustomValues(program);
  }

 private:
  // Uses the program (which draws the quads queued so far, this node's among them, with the values they were
  // queued under) and sets the values in it.
  void sendCustomValues(engine::ShaderProgram* program);

  bool _customDrawEnabled = false;
  bool customValuesSent_ = false;
  // -1 for a uniform the program does not declare: setting it does nothing.
  GLint _value1Loc = -1, _value2Loc = -1, _value3Loc = -1, _value4Loc = -1, _maskLoc = -1;
  float _value1x = 0, _value1y = 0;
  float _value2x = 0, _value2y = 0;
  float _value3x = 0, _value3y = 0;
  float _value4x = 0, _value4y = 0, _value4z = 0;
  std::shared_ptr<engine::Texture2D> _mask;
};

}  // namespace nodes
