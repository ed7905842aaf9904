#pragma once
// GLSL ES 1.00 shader programs.
//
// Built-in attributes, bound to fixed indices before every link (the vertex arrays of the engine use them):
//   a_position   index 0   vec4 (x, y in points; z 0, w 1)
//   a_color      index 1   vec4 (normalised bytes, premultiplied by opacity for premultiplied textures)
//   a_texCoord   index 2   vec2
// Built-in uniforms, found by updateUniforms() and set by the engine before each draw:
//   u_MVPMatrix  mat4       projection x model-view of the node being drawn
//   u_texture    sampler2D  texture unit 0
//   u_color      vec4       the draw colour of the primitives' program
//   u_pointSize  float      the point size of the primitives' program
// A program may declare any of them; a missing one is simply not set. Game shaders add uniforms of their own
// and set them through uniformLocation().
//
// Creating a program compiles both stages; linking is a separate step, so attributes can be bound between.
// Compile and link failures log one line with the program's name and the GL log and give no program.
#include <GLES2/gl2.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/geometry.h"

namespace engine {

inline constexpr const char* kAttributeNamePosition = "a_position";
inline constexpr const char* kAttributeNameColor = "a_color";
inline constexpr const char* kAttributeNameTexCoord = "a_texCoord";
inline constexpr const char* kUniformNameMVPMatrix = "u_MVPMatrix";
inline constexpr const char* kUniformNameSampler = "u_texture";
inline constexpr const char* kUniformNameColor = "u_color";
inline constexpr const char* kUniformNamePointSize = "u_pointSize";

class ShaderProgram {
 public:
  // Compiles the two stages; null (and one log line) when either fails or a file cannot be read. The origins (the
  // files the sources came from) are named in that line.
  static std::shared_ptr<ShaderProgram> createFromSources(const std::string& name, const std::string& vertexSource,
                                                          const std::string& fragmentSource,
                                                          const std::string& vertexOrigin = {},
                                                          const std::string& fragmentOrigin = {});
  static std::shared_ptr<ShaderProgram> createFromFiles(const std::string& name,
                                                        const std::filesystem::path& vertexFile,
                                                        const std::filesystem::path& fragmentFile);
  // Compiles, binds the built-in attributes, links and finds the built-in uniforms: a ready program or null.
  static std::shared_ptr<ShaderProgram> createStandard(const std::string& name, const std::string& vertexSource,
                                                       const std::string& fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void bindAttribute(const char* name, GLuint index);
  // Binds the three built-in attributes to their indices.
  void bindBuiltinAttributes();
  // False (and one log line) when linking fails; the program is then unusable.
  bool link();
  // Looks up the built-in uniforms and points the sampler at unit 0.
  void updateUniforms();

  void use();
  // Uses the program and sets u_MVPMatrix for a node drawn with this model-view.
  void setUniformsForBuiltins(const AffineTransform& modelView);
  // Uses the program and sets u_MVPMatrix to the identity, for vertices already in clip space.
  void setUniformsForClipSpaceVertices();

  const std::string& name() const { return name_; }
  GLuint program() const { return program_; }
  bool linked() const { return linked_; }
  GLint uniformLocation(const char* name) const;
  GLint colorLocation() const { return colorLocation_; }
  GLint pointSizeLocation() const { return pointSizeLocation_; }

 private:
  ShaderProgram(std::string name, GLuint program, GLuint vertexShader, GLuint fragmentShader);

  std::string name_;
  GLuint program_ = 0;
  GLuint vertexShader_ = 0;
  GLuint fragmentShader_ = 0;
  bool linked_ = false;
  GLint mvpLocation_ = -1;
  GLint samplerLocation_ = -1;
  GLint colorLocation_ = -1;
  GLint pointSizeLocation_ = -1;
};

}  // namespace engine
