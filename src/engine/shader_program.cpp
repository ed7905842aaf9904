/*
 * Wraps a GL program object built from a vertex and a fragment stage. The create functions compile
 * both stages and attach them to a new program. createStandard then binds the built-in attribute
 * indices, links and looks up the built-in uniforms, while other callers must bind and link
 * themselves. After linking, the stage objects are deleted and their ids zeroed, so the destructor
 * deletes only what is still held. The setters make the program current before writing uniforms
 * and skip any uniform whose location is -1.
 */
#include "engine/shader_program.h"

#include <algorithm>
#include <vector>

#include "engine/gl_state.h"
#include "os/files.h"
#include "os/log.h"

namespace engine {
namespace {

// INFO_LOG_LENGTH counts the terminating NUL, and 0 means there is no log; the buffer holds at
// least one byte so that an empty log yields an empty string.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::max(length, 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  // Builds the string up to the first NUL.
  return text.data();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::max(length, 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

// GL logs end in newlines and may span lines; the system log takes one line per failure.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Returns the shader id, or 0 after one log line; a stage that fails to compile is deleted here,
// so the caller has nothing to free.
GLuint compile(const std::string& programName, GLenum stage, const std::string& source, const std::string& origin) {
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    os::logf("#Error: shader program %s: cannot create a shader (no GL context?)", programName.c_str());
    return 0;
  }
  const char* text = source.c_str();
  // A null length array tells GL the source is NUL-terminated.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The origin, when given, follows the stage name after a space; when it is empty, no space is
    // added.
    os::logf("#Error: shader program %s: %s shader%s%s does not compile: %s", programName.c_str(),
             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", origin.empty() ? "" : " ", origin.c_str(),
             oneLine(shaderLog(shader)).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, GLuint program, GLuint vertexShader, GLuint fragmentShader)
    : name_(std::move(name)), program_(program), vertexShader_(vertexShader), fragmentShader_(fragmentShader) {}

std::shared_ptr<ShaderProgram> ShaderProgram::createFromSources(const std::string& name,
                                                                const std::string& vertexSource,
                                                                const std::string& fragmentSource,
                                                                const std::string& vertexOrigin,
                                                                const std::string& fragmentOrigin) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource, vertexOrigin);
  if (vertex == 0) return nullptr;
  const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource, fragmentOrigin);
  if (fragment == 0) {
    // The vertex stage compiled, so it must be freed here or its id would be lost.
    glDeleteShader(vertex);
    return nullptr;
  }
  // Not linked yet: attribute locations must be bound first, as they only take effect at link.
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Uses new rather than make_shared because the constructor is private.
  return std::shared_ptr<ShaderProgram>(new ShaderProgram(name, program, vertex, fragment));
}

std::shared_ptr<ShaderProgram> ShaderProgram::createFromFiles(const std::string& name,
                                                              const std::filesystem::path& vertexFile,
                                                              const std::filesystem::path& fragmentFile) {
  const auto vertexSource = os::readFile(vertexFile);
  const auto fragmentSource = os::readFile(fragmentFile);
  if (!vertexSource || !fragmentSource) {
    os::logf("#Error: shader program %s: cannot read %s", name.c_str(),
             (!vertexSource ? vertexFile : fragmentFile).string().c_str());
    return nullptr;
  }
  // The paths become the origins named in any compile error.
  return createFromSources(name, *vertexSource, *fragmentSource, vertexFile.string(), fragmentFile.string());
}

std::shared_ptr<ShaderProgram> ShaderProgram::createStandard(const std::string& name, const std::string& vertexSource,
                                                             const std::string& fragmentSource) {
  auto program = createFromSources(name, vertexSource, fragmentSource);
  if (!program) return nullptr;
  program->bindBuiltinAttributes();
  // On failure the returned pointer drops the only reference, and the destructor deletes the
  // program.
  if (!program->link()) return nullptr;
  program->updateUniforms();
  return program;
}

ShaderProgram::~ShaderProgram() {
  if (vertexShader_ != 0) glDeleteShader(vertexShader_);
  if (fragmentShader_ != 0) glDeleteShader(fragmentShader_);
  // link() zeroes the stage ids, so the stages are only deleted here for a program that was never
  // linked.
  if (program_ != 0) gl::deleteProgram(program_);
}

void ShaderProgram::bindAttribute(const char* name, GLuint index) { glBindAttribLocation(program_, index, name); }

void ShaderProgram::bindBuiltinAttributes() {
  bindAttribute(kAttributeNamePosition, kVertexAttribPosition);
  bindAttribute(kAttributeNameColor, kVertexAttribColor);
  bindAttribute(kAttributeNameTexCoord, kVertexAttribTexCoords);
}

bool ShaderProgram::link() {
  glLinkProgram(program_);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  // The stages are part of the program now (or of a failed one); they are not needed separately.
  glDeleteShader(vertexShader_);
  glDeleteShader(fragmentShader_);
  vertexShader_ = fragmentShader_ = 0;
  // Also set to false on failure, so linked() reports the last link.
  linked_ = ok == GL_TRUE;
  if (!linked_) {
    os::logf("#Error: shader program %s does not link: %s", name_.c_str(), oneLine(programLog(program_)).c_str());
  }
  return linked_;
}

void ShaderProgram::updateUniforms() {
  // Each location is -1 when the program lacks that uniform or it is inactive.
  mvpLocation_ = glGetUniformLocation(program_, kUniformNameMVPMatrix);
  samplerLocation_ = glGetUniformLocation(program_, kUniformNameSampler);
  colorLocation_ = glGetUniformLocation(program_, kUniformNameColor);
  pointSizeLocation_ = glGetUniformLocation(program_, kUniformNamePointSize);
  if (samplerLocation_ >= 0) {
    // glUniform writes to the current program, hence use() first.
    use();
    glUniform1i(samplerLocation_, 0);
  }
}

void ShaderProgram::use() { gl::useProgram(program_); }

void ShaderProgram::setUniformsForBuiltins(const AffineTransform& modelView) {
  use();
  // The program stays current even without the matrix uniform, so the draw that follows still uses
  // it.
  if (mvpLocation_ < 0) return;
  float matrix[16];
  gl::modelViewProjection(modelView, matrix);
  glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, matrix);
}

void ShaderProgram::setUniformsForClipSpaceVertices() {
  use();
  if (mvpLocation_ < 0) return;
  float matrix[16];
  // The identity leaves clip-space positions as they are.
  AffineTransform::identity().toMatrix4(matrix);
  glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, matrix);
}

GLint ShaderProgram::uniformLocation(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine
