#pragma once
// The named shader programs of the process: the engine's standard programs, made from built-in sources on first
// request, and the game's own programs added under their names. Main thread only (programs are GL objects).
#include <map>
#include <memory>
#include <string>

#include "engine/shader_program.h"
#include "os/service.h"

namespace engine {

// Textured quads tinted by a vertex colour: sprites, batches, labels, render-texture images.
inline constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
// The same without the tint, for quads whose vertex colour is opaque white: the same pixels, with less work
// for a software rasteriser.
inline constexpr const char* kShaderPositionTexture = "ShaderPositionTexture";
// Untextured geometry coloured per vertex: colour and gradient layers.
inline constexpr const char* kShaderPositionColor = "ShaderPositionColor";
// Untextured geometry in one colour (u_color) with a point size (u_pointSize): the drawing primitives.
inline constexpr const char* kShaderPositionUColor = "ShaderPositionUColor";

class ShaderCache : public os::Service<ShaderCache> {
 public:
  // The program under the key, or null; the standard keys build their program on first request.
  std::shared_ptr<ShaderProgram> programForKey(const std::string& key);
  void addProgram(std::shared_ptr<ShaderProgram> program, const std::string& key);
  // Drops every program (their GL objects die with the context that made them); standard ones are rebuilt
  // on their next request.
  void purge();

 private:
  friend os::Service<ShaderCache>;
  ShaderCache() = default;
  std::map<std::string, std::shared_ptr<ShaderProgram>> programs_;
};

}  // namespace engine
