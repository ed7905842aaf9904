/*
 * Finds a custom program's uniform locations, then sends the node's stored vectors and mask
 * texture to them. lookUpCustomUniforms must run before any send, and drawWithCustomValues sends
 * around each draw.
 */
#include "nodes/custom_shader_values.h"

#include "engine/gl_state.h"

namespace nodes {

void CustomShaderValues::lookUpCustomUniforms(const engine::ShaderProgram* program) {
  if (!program) return;
  _value1Loc = program->uniformLocation("u_customValue1");
  _value2Loc = program->uniformLocation("u_customValue2");
  _value3Loc = program->uniformLocation("u_customValue3");
  _value4Loc = program->uniformLocation("u_customValue4");
  _maskLoc = program->uniformLocation("u_mask");
  _customDrawEnabled = true;
  // Cleared so the next custom draw sends the values before drawing, since the locations may come
  // from a new program.
  customValuesSent_ = false;
}

void CustomShaderValues::sendCustomValues(engine::ShaderProgram* program) {
  if (!program) return;
  program->use();
  glUniform2f(_value1Loc, _value1x, _value1y);
  glUniform2f(_value2Loc, _value2x, _value2y);
  glUniform2f(_value3Loc, _value3x, _value3y);
  glUniform3f(_value4Loc, _value4x, _value4y, _value4z);
  // Without a mask, the sampler uniform and texture unit 1 are left untouched.
  if (_mask) {
    engine::gl::bindTexture2DN(1, _mask->name());
    glUniform1i(_maskLoc, 1);
    // Sprites bind on unit 0 and expect it active: switch back, and let the state cache learn it.
    glActiveTexture(GL_TEXTURE0);
    engine::gl::invalidateStateCache();
  }
}

}  // namespace nodes
