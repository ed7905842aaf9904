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

// A fully clear texel (all four channels 0) leaves the pixel under it as it was.
bool clearTexelLeavesPixel(const BlendFunc& blend) {
  return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ONE_MINUS_SRC_COLOR;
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
  const auto skipped = skippablePixelColumns(modelView);
  if (!skipped) {
    gl::drawQuad(quad_, modelView, state);
    return;
  }
  // Once boxed to the left of the skipped columns and once to their right: every other pixel is drawn once.
  gl::setScissorTest(true);
  if (skipped->first > 0) {
    gl::scissor(0, 0, skipped->first, gl::kBeyondAnyTarget);
    gl::drawQuad(quad_, modelView, state);
  }
  gl::scissor(skipped->second, 0, gl::kBeyondAnyTarget, gl::kBeyondAnyTarget);
  gl::drawQuad(quad_, modelView, state);
  gl::setScissorTest(false);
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
  // Pixel columns whose centres lie in [a, b], less one on each side for the rounding of the GL's vertex maths and
  // of a window's scaling.
  const int firstColumn = static_cast<int>(std::ceil(a - 0.5f)) + 1;
  const int endColumn = static_cast<int>(std::floor(b - 0.5f));
  if (endColumn - firstColumn < kLeastSkippedColumns) return std::nullopt;
  return std::pair{firstColumn, endColumn};
}

}  // namespace engine
