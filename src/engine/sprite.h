#pragma once
// A node that shows a region of a texture: a whole image, or an atlas frame that may be trimmed and stored
// rotated. The region is tinted by the node's displayed colour and opacity, can be flipped, and blends with its
// own blend function (premultiplied alpha by default). Its anchor is the centre.
//
// A sprite queues its quad with the quad batcher: sprites in a row that share texture, program and blend function
// go out in one draw call. A frame with wide clear columns (a gap between two clumps of bamboo) is drawn as two
// calls, each boxed to one side of the gap, so that the rasteriser does not shade pixels that stay as they were.
// A frame with a large opaque rectangle (a mountain's foot, the pond) is drawn without blending there, and
// blended around it.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/gl_state.h"
#include "engine/node.h"
#include "engine/quad.h"
#include "engine/shader_program.h"
#include "engine/sprite_frame.h"
#include "engine/texture2d.h"

namespace engine {

struct QuadDrawState;

class Sprite : public Node {
 public:
  // A sprite without a texture draws nothing (it may still hold children).
  static std::shared_ptr<Sprite> create();
  static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture);
  // A region of the texture in points, from the texture's top-left.
  static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect);
  static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
  // The frame of that name from the sprite-frame cache; null, with one log line, when there is none.
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
  // An image file through the texture cache; null, with one log line, when it cannot be loaded.
  static std::shared_ptr<Sprite> create(const std::string& imageFile);

  Sprite();

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Shows the whole texture (or nothing for null).
  void setTexture(std::shared_ptr<Texture2D> texture);
  // The region in points (unrotated size), the rotated flag, and the untrimmed size that becomes the content
  // size; the region sits at the centre of the content unless a frame's offset moves it.
  void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
  void setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }
  Rect textureRect() const { return rect_; }
  bool textureRectRotated() const { return rectRotated_; }

  void setDisplayFrame(std::shared_ptr<SpriteFrame> frame);
  // The frame shown now (made from the texture and region when none was set).
  std::shared_ptr<SpriteFrame> displayFrame() const;
  bool isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const;

  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void setFlipX(bool flip);
  void setFlipY(bool flip);

  BlendFunc blendFunc() const { return blendFunc_; }
  void setBlendFunc(BlendFunc blendFunc) { blendFunc_ = blendFunc; }

  // The program the sprite draws with; null (the default) means the standard position-texture-colour program.
  const std::shared_ptr<ShaderProgram>& shaderProgram() const { return shaderProgram_; }
  void setShaderProgram(std::shared_ptr<ShaderProgram> program) { shaderProgram_ = std::move(program); }

  // The four corners in node space with their colours and texture coordinates.
  const Quad& quad() const { return quad_; }

  void updateDisplayedColor(Color3B parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void draw(Renderer& renderer) override;

 private:
  void updateVertices();
  void updateTextureCoords();
  void updateColor();
  std::optional<std::pair<int, int>> skippablePixelColumns(const AffineTransform& modelView) const;
  std::optional<gl::PixelBox> opaquePixelBox(const AffineTransform& modelView) const;
  gl::PixelBox pixelBounds(const AffineTransform& modelView) const;
  void drawAroundOpaqueBox(const gl::PixelBox& box, const AffineTransform& modelView, const QuadDrawState& state);

  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<SpriteFrame> frame_;
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 frameOffset_;  // the trimmed region's centre offset from the untrimmed centre, points, unflipped
  bool flipX_ = false;
  bool flipY_ = false;
  BlendFunc blendFunc_ = BlendFunc::premultiplied();
  std::shared_ptr<ShaderProgram> shaderProgram_;
  Quad quad_;
};

}  // namespace engine
