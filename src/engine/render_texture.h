#pragma once
// A texture drawn into: a framebuffer object over a texture of its own, transparent when made. Between begin()
// and end() the GL draws into it, with a projection of its own size in points; nodes are drawn into it by
// visiting them with renderer(), whose matrix starts at the identity, so a node lands at its own position in
// the texture. end() binds back the framebuffer (and viewport and projection) that was current at begin().
//
// The node is centred on its position (anchor 0.5, 0.5) with the texture's size. Its sprite shows the texture
// (flipped vertically, as framebuffer rows are stored bottom-up) and is what the render texture draws when
// visited. The texture outlives the render texture for whoever holds it.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "engine/gl_state.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/shelf_packer.h"
#include "engine/sprite.h"
#include "engine/texture2d.h"

namespace engine {

// A region of a render texture's pixels (rows bottom-up, as drawn) and where it goes in another texture.
struct PixelCopy {
  PixelRect from;
  int toX = 0, toY = 0;
};

class RenderTexture : public Node {
 public:
  // Width and height in points (pixels = points x content scale). Null, with one log line, for an empty size
  // or when no framebuffer can be made.
  static std::shared_ptr<RenderTexture> create(int width, int height);
  ~RenderTexture() override;

  void begin();
  void beginWithClear(Color4F color);
  void end();
  // Fills the whole texture with the colour (premultiplied as given).
  void clear(Color4F color);
  // The renderer to visit nodes with between begin() and end().
  Renderer& renderer();

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  // The pixels, rows top to bottom, premultiplied. Nothing, with one log line, when they cannot be read.
  std::optional<Image> newImage();
  // Copies regions of the pixels into the texture, on the GL side.
  void copyPixels(Texture2D& target, std::span<const PixelCopy> copies);
  // Writes the pixels as a PNG (straight alpha). False, with one log line, on failure.
  bool saveToFile(const std::filesystem::path& file);

  // Draws the sprite.
  void visit(Renderer& renderer) override;

  RenderTexture(std::shared_ptr<Texture2D> texture, unsigned framebuffer);

 private:
  struct TargetRenderer final : Renderer {
    void beginFrame(const Color4F&) override {}
    void endFrame() override {}
  };

  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<Sprite> sprite_;
  unsigned framebuffer_ = 0;
  TargetRenderer renderer_;
  // What begin() replaced, for end().
  int previousFramebuffer_ = 0;
  int previousViewport_[4] = {0, 0, 0, 0};
  AffineTransform previousProjection_;
  gl::PixelMapping previousPixelMapping_;
  bool drawing_ = false;
};

}  // namespace engine
