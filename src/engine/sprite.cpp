#include "engine/sprite.h"

#include <cmath>
#include <utility>

#include "engine/director.h"
#include "engine/quad_batcher.h"
#include "engine/renderer.h"
#include "engine/shader_cache.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "os/log.h"

namespace engine {
namespace {

// Fewer skippable columns than this are not worth a second draw call.
constexpr int kLeastSkippedColumns = 8;
// An opaque box smaller than this share of the target is not worth the up to four more draw calls around it.
constexpr int kLeastShareOfTarget = 24;

// A fully clear texel (all four channels 0) leaves the pixel under it as it was.
bool clearTexelLeavesPixel(const BlendFunc& blend) {
  return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ONE_MINUS_SRC_COLOR;
}

// Blending a fully opaque texel gives the texel's colour, whatever lies under it: drawn without blending, the
// pixel is the same.
bool opaqueTexelHidesPixel(const BlendFunc& blend) {
  return blend.dst == GL_ONE_MINUS_SRC_ALPHA && (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA);
}

// The target's pixels: the projection's points, from the origin to 2 / scale.
gl::PixelBox targetPixels(float pixelsPerPoint) {
  const AffineTransform& projection = gl::projection();
  return {0, 0, static_cast<GLint>(std::lround(2 / projection.a * pixelsPerPoint)),
          static_cast<GLint>(std::lround(2 / projection.d * pixelsPerPoint))};
}

struct BoxedDraw {
  gl::PixelBox box;
  QuadDrawState state;
};

// The quad drawn once in each box that is not empty, boxed by the scissor; then the scissor as it was: the
// ancestor's box, or off.
void drawBoxed(const Quad& quad, const AffineTransform& modelView, std::initializer_list<BoxedDraw> draws,
               const std::optional<gl::PixelBox>& ancestor) {
  gl::setScissorTest(true);
  for (const BoxedDraw& draw : draws) {
    if (draw.box.empty()) continue;
    gl::scissor(draw.box);
    gl::drawQuad(quad, modelView, draw.state);
  }
  if (ancestor) gl::scissor(*ancestor);
  else gl::setScissorTest(false);
}

// The pixels whose centres lie in [from, to] along one axis, less one on each side for the rounding of the GL's
// vertex maths and of a window's scaling: [first, end).
std::pair<int, int> pixelsWithCentresIn(float from, float to) {
  return {static_cast<int>(std::ceil(from - 0.5f)) + 1, static_cast<int>(std::floor(to - 0.5f))};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setTexture(std::move(texture));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->setTextureRect(rect);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
  if (!frame) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->setDisplayFrame(std::move(frame));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto frame = SpriteFrameCache::instance().spriteFrameByName(name);
  if (!frame) {
    os::logfOnce("#Error: no sprite frame named %s", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(std::move(frame));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& imageFile) {
  auto texture = TextureCache::instance().addImage(imageFile);
  if (!texture) return nullptr;
  return createWithTexture(std::move(texture));
}

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
  updateColor();
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
  texture_ = std::move(texture);
  frame_.reset();
  frameOffset_ = {};
  const Size size = texture_ ? texture_->contentSize() : Size{};
  setTextureRect(Rect{{0, 0}, size});
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
  rect_ = rect;
  rectRotated_ = rotated;
  setContentSize(untrimmedSize);
  updateTextureCoords();
  updateVertices();
}

void Sprite::setDisplayFrame(std::shared_ptr<SpriteFrame> frame) {
  if (!frame) return;
  texture_ = frame->texture();
  frameOffset_ = frame->offset();
  const Rect rect = frame->rect();
  const bool rotated = frame->rotated();
  const Size original = frame->originalSize();
  frame_ = std::move(frame);
  setTextureRect(rect, rotated, original);
}

std::shared_ptr<SpriteFrame> Sprite::displayFrame() const {
  if (frame_) return frame_;
  if (!texture_) return nullptr;
  const float scale = texture_->contentScale();
  return SpriteFrame::createWithTexture(texture_, Rect{rect_.origin * scale, rect_.size * scale}, rectRotated_,
                                        frameOffset_ * scale, contentSize() * scale);
}

bool Sprite::isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const {
  return frame && frame->texture() == texture_ && frame->rect() == rect_;
}

void Sprite::setFlipX(bool flip) {
  if (flipX_ == flip) return;
  flipX_ = flip;
  updateTextureCoords();
  updateVertices();
}

void Sprite::setFlipY(bool flip) {
  if (flipY_ == flip) return;
  flipY_ = flip;
  updateTextureCoords();
  updateVertices();
}

void Sprite::updateVertices() {
  // A trimmed region sits off the centre of the untrimmed content by the frame's offset, mirrored when flipped.
  const Size content = contentSize();
  const Vec2 offset{flipX_ ? -frameOffset_.x : frameOffset_.x, flipY_ ? -frameOffset_.y : frameOffset_.y};
  const float x1 = offset.x + (content.width - rect_.size.width) / 2;
  const float y1 = offset.y + (content.height - rect_.size.height) / 2;
  const float x2 = x1 + rect_.size.width;
  const float y2 = y1 + rect_.size.height;
  quad_.bl.position = {x1, y1};
  quad_.br.position = {x2, y1};
  quad_.tl.position = {x1, y2};
  quad_.tr.position = {x2, y2};
}

void Sprite::updateTextureCoords() {
  if (!texture_) return;
  const float scale = texture_->contentScale();
  const float width = static_cast<float>(texture_->pixelsWide());
  const float height = static_cast<float>(texture_->pixelsHigh());
  const Rect pixels{rect_.origin * scale, rect_.size * scale};
  // Texture rows run top to bottom, so v grows downwards in the image.
  if (rectRotated_) {
    // Stored turned 90 degrees clockwise: the region is as wide as the frame is high.
    float left = pixels.origin.x / width, right = (pixels.origin.x + pixels.size.height) / width;
    float top = pixels.origin.y / height, bottom = (pixels.origin.y + pixels.size.width) / height;
    if (flipX_) std::swap(top, bottom);
    if (flipY_) std::swap(left, right);
    quad_.bl.texCoords = {left, top};
    quad_.br.texCoords = {left, bottom};
    quad_.tl.texCoords = {right, top};
    quad_.tr.texCoords = {right, bottom};
  } else {
    float left = pixels.origin.x / width, right = (pixels.origin.x + pixels.size.width) / width;
    float top = pixels.origin.y / height, bottom = (pixels.origin.y + pixels.size.height) / height;
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    quad_.bl.texCoords = {left, bottom};
    quad_.br.texCoords = {right, bottom};
    quad_.tl.texCoords = {left, top};
    quad_.tr.texCoords = {right, top};
  }
}

void Sprite::updateColor() {
  // Textures hold premultiplied alpha, so opacity scales the colour too.
  const uint8_t opacity = displayedOpacity();
  const Color3B color = displayedColor();
  auto scaled = [opacity](uint8_t channel) { return static_cast<uint8_t>(channel * opacity / 255); };
  const Color4B vertexColor{scaled(color.r), scaled(color.g), scaled(color.b), opacity};
  quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = vertexColor;
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
  Node::updateDisplayedColor(parentColor);
  updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

void Sprite::draw(Renderer& renderer) {
  if (!texture_) return;
  const GLuint textureName = texture_->name();
  if (textureName == 0) return;
  ShaderProgram* program = shaderProgram_.get();
  if (!program) program = ShaderCache::instance().programForKey(kShaderPositionTextureColor).get();
  const QuadDrawState state{program, textureName, blendFunc_};
  const AffineTransform& modelView = renderer.currentMatrix();
  if (const auto box = opaquePixelBox(modelView)) {
    drawAroundOpaqueBox(*box, modelView, state);
    return;
  }
  const auto skipped = skippablePixelColumns(modelView);
  if (!skipped) {
    gl::drawQuad(quad_, modelView, state);
    return;
  }
  // Once boxed to the left of the skipped columns and once to their right: every other pixel is drawn once.
  drawBoxed(quad_, modelView,
            {{{0, 0, skipped->first, gl::kBeyondAnyTarget}, state},
             {{skipped->second, 0, gl::kBeyondAnyTarget, gl::kBeyondAnyTarget}, state}},
            std::nullopt);
}

// The target's pixel columns [first, end) where the quad samples only its frame's clear columns, so that drawing
// there changes nothing: with the standard program, a blend that keeps the pixel under a clear texel, no rotation
// or skew, and no scissor box of an ancestor in force. None when there are too few.
std::optional<std::pair<int, int>> Sprite::skippablePixelColumns(const AffineTransform& modelView) const {
  if (!frame_ || !frame_->clearColumnsInPixels() || !(frame_->rect() == rect_) || shaderProgram_ ||
      !clearTexelLeavesPixel(blendFunc_) || modelView.b != 0 || modelView.c != 0 || gl::scissorTestEnabled())
    return std::nullopt;
  // A pixel whose centre lies half a texel inside the clear columns samples none but them, filtered or not.
  const float texelsPerPoint = texture_->contentScale();
  const ClearColumns& clear = *frame_->clearColumnsInPixels();
  const float first = (clear.first + 0.5f) / texelsPerPoint, end = (clear.end - 0.5f) / texelsPerPoint;
  const float left = flipX_ ? quad_.br.position.x - end : quad_.bl.position.x + first;
  const float right = flipX_ ? quad_.br.position.x - first : quad_.bl.position.x + end;
  const float pixelsPerPoint = Director::instance().contentScaleFactor();
  float a = modelView.apply(Vec2{left, 0}).x * pixelsPerPoint, b = modelView.apply(Vec2{right, 0}).x * pixelsPerPoint;
  if (a > b) std::swap(a, b);
  const auto [firstColumn, endColumn] = pixelsWithCentresIn(a, b);
  if (endColumn - firstColumn < kLeastSkippedColumns) return std::nullopt;
  return std::pair{firstColumn, endColumn};
}

// The target's pixels, within any scissor box of an ancestor, where the quad samples only its frame's opaque
// rectangle, so that drawing there without blending gives the same pixels: with the standard program, full
// opacity, a blend that an opaque texel overrides, and rows that stay rows (a skew along them is fine). None when
// too few of them are on the target.
std::optional<gl::PixelBox> Sprite::opaquePixelBox(const AffineTransform& modelView) const {
  if (!frame_ || !frame_->opaqueRectInPixels() || !(frame_->rect() == rect_) || shaderProgram_ ||
      quad_.bl.color.a != 255 || !opaqueTexelHidesPixel(blendFunc_) || modelView.b != 0 || modelView.a == 0)
    return std::nullopt;
  std::optional<gl::PixelBox> ancestor;
  if (gl::scissorTestEnabled() && !(ancestor = gl::scissorBox())) return std::nullopt;

  // Points whose pixels sample none but the rectangle's texels, filtered or not: half a texel inside it.
  const float texelsPerPoint = texture_->contentScale();
  const Rect& opaque = *frame_->opaqueRectInPixels();
  const float first = (opaque.minX() + 0.5f) / texelsPerPoint, end = (opaque.maxX() - 0.5f) / texelsPerPoint;
  const float top = (opaque.minY() + 0.5f) / texelsPerPoint, bottom = (opaque.maxY() - 0.5f) / texelsPerPoint;
  const Vec2 low = quad_.bl.position, high = quad_.tr.position;  // texture rows run down from the top edge
  const float left = flipX_ ? high.x - end : low.x + first, right = flipX_ ? high.x - first : low.x + end;
  const float lowY = flipY_ ? low.y + top : high.y - bottom, highY = flipY_ ? low.y + bottom : high.y - top;

  // Rows stay rows, so the box spans what every row of the rectangle covers: a skew shifts the rows sideways.
  const float pixelsPerPoint = Director::instance().contentScaleFactor();
  auto pixelX = [&](float x, float y) { return modelView.apply(Vec2{x, y}).x * pixelsPerPoint; };
  float a = std::max(pixelX(left, lowY), pixelX(left, highY)), b = std::min(pixelX(right, lowY), pixelX(right, highY));
  if (modelView.a < 0) {
    a = std::max(pixelX(right, lowY), pixelX(right, highY));
    b = std::min(pixelX(left, lowY), pixelX(left, highY));
  }
  float c = modelView.apply(Vec2{0, lowY}).y * pixelsPerPoint, d = modelView.apply(Vec2{0, highY}).y * pixelsPerPoint;
  if (c > d) std::swap(c, d);
  const auto [boxLeft, boxRight] = pixelsWithCentresIn(a, b);
  const auto [boxBottom, boxTop] = pixelsWithCentresIn(c, d);
  gl::PixelBox box{boxLeft, boxBottom, boxRight, boxTop};
  if (ancestor) box = box.intersection(*ancestor);

  const gl::PixelBox target = targetPixels(pixelsPerPoint);
  box = box.intersection(target);
  if (box.empty() ||
      (box.right - box.left) * (box.top - box.bottom) * kLeastShareOfTarget < (target.right * target.top))
    return std::nullopt;
  return box;
}

// The target's pixels the quad may cover: its corners' box, widened by a pixel for rounding.
gl::PixelBox Sprite::pixelBounds(const AffineTransform& modelView) const {
  const float pixelsPerPoint = Director::instance().contentScaleFactor();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const QuadVertex* corner : {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr}) {
    const Vec2 at = modelView.apply(corner->position) * pixelsPerPoint;
    minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
    minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
  }
  const gl::PixelBox corners{static_cast<GLint>(std::floor(minX)) - 1, static_cast<GLint>(std::floor(minY)) - 1,
                             static_cast<GLint>(std::ceil(maxX)) + 1, static_cast<GLint>(std::ceil(maxY)) + 1};
  return corners.intersection(targetPixels(pixelsPerPoint));
}

// Boxed by the scissor: blended above, below and beside the opaque box, and unblended in it. There the GL reads
// nothing under the sprite, and the software rasteriser drops whatever it was to draw there before.
void Sprite::drawAroundOpaqueBox(const gl::PixelBox& box, const AffineTransform& modelView,
                                 const QuadDrawState& state) {
  const std::optional<gl::PixelBox> ancestor = gl::scissorTestEnabled() ? gl::scissorBox() : std::nullopt;
  gl::PixelBox bounds = pixelBounds(modelView);
  if (ancestor) bounds = bounds.intersection(*ancestor);
  const QuadDrawState unblended{state.program, state.texture, BlendFunc::disabled()};
  drawBoxed(quad_, modelView,
            {{{bounds.left, box.top, bounds.right, bounds.top}, state},        // above
             {{bounds.left, bounds.bottom, bounds.right, box.bottom}, state},  // below
             {{bounds.left, box.bottom, box.left, box.top}, state},            // left
             {{box.right, box.bottom, bounds.right, box.top}, state},          // right
             {box, unblended}},
            ancestor);
}

}  // namespace engine
