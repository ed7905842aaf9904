#pragma once
// An animated skeleton drawn with a custom shader program that is fed four vectors of custom values
// ("u_customValue1".."u_customValue4") and an optional mask texture ("u_mask", unit 1). The game draws the
// ninja with the program "overdrive" and drives value 4 as his tint.
//
// The values are sent after the skeleton is drawn, so they live in the program and show from the next frame;
// a program's very first custom draw sends them first as well, so a fresh program never draws with zeros.
#include <memory>
#include <string>

#include "engine/texture2d.h"
#include "nodes/skeleton_animation_node.h"

class ShaderAnimation : public SkeletonAnimationNode {
 public:
  static std::shared_ptr<ShaderAnimation> skeletonWithFile(const std::string& file, float scale);

  // Looks up the five uniforms in the node's current shader program and switches custom drawing on; give the
  // node its program first.
  void enableCustomValueShader();
  bool customDrawEnabled() const { return _customDrawEnabled; }

  void draw(engine::Renderer& renderer) override;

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

 private:
  void sendCustomValues();

  bool _customDrawEnabled = false;
  bool _customValuesSent = false;
  // -1 for a uniform the program does not declare: setting it does nothing.
  GLint _value1Loc = -1, _value2Loc = -1, _value3Loc = -1, _value4Loc = -1, _maskLoc = -1;
  float _value1x = 0, _value1y = 0;
  float _value2x = 0, _value2y = 0;
  float _value3x = 0, _value3y = 0;
  float _value4x = 0, _value4y = 0, _value4z = 0;
  std::shared_ptr<engine::Texture2D> _mask;
};
