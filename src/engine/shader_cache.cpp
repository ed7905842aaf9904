/*
 * Caches shader programs by name. A lookup returns the cached program; otherwise, when the key
 * names one of the built-in GLSL pairs, it builds that program and stores it only if the build
 * succeeds. Programs added by the game go into the same map.
 */
#include "engine/shader_cache.h"

namespace engine {
namespace {

// Pairs a standard key with the vertex and fragment source it is built from.
struct StandardSource {
  const char* key;
  const char* vertex;
  const char* fragment;
};

const StandardSource kStandardPrograms[] = {
    {kShaderPositionTextureColor,
     R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
})",
     R"(precision lowp float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
})"},
    {kShaderPositionTexture,
     R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
})",
     R"(precision lowp float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
})"},
    {kShaderPositionColor,
     R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
})",
     R"(precision lowp float;
varying vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
})"},
    {kShaderPositionUColor,
     R"(attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform float u_pointSize;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  gl_PointSize = u_pointSize;
})",
     R"(precision lowp float;
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color;
})"},
};

}  // namespace

std::shared_ptr<ShaderProgram> ShaderCache::programForKey(const std::string& key) {
  // The map is checked first, so a program added under a standard key is returned instead of the
  // built-in one.
  if (auto found = programs_.find(key); found != programs_.end()) return found->second;
  for (const StandardSource& standard : kStandardPrograms) {
    // Compares contents, not pointers, since the comparison goes through std::string.
    if (key != standard.key) continue;
    auto program = ShaderProgram::createStandard(key, standard.vertex, standard.fragment);
    // A failed build is not stored, so each later request retries it and logs again.
    if (program) programs_[key] = program;
    return program;
  }
  return nullptr;
}

void ShaderCache::addProgram(std::shared_ptr<ShaderProgram> program, const std::string& key) {
  // A null program is ignored, leaving any program already under the key in place.
  if (!program) return;
  programs_[key] = std::move(program);
}

void ShaderCache::purge() { programs_.clear(); }

}  // namespace engine
