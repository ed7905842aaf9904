/*
 * Render textures pair a texture with a framebuffer and switch GL output between it and the
 * previous target. create() makes both and checks them. begin() saves the current framebuffer,
 * viewport, projection and pixel mapping, then binds its own; end() restores them. Pixel reads and
 * copies call begin() themselves when needed. Queued quads are flushed at each switch, so they
 * land in the right target.
 */
#include "engine/render_texture.h"

#include <GLES2/gl2.h>

#include "engine/director.h"
#include "engine/gl_state.h"
#include "engine/quad_batcher.h"
#include "os/log.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  if (width <= 0 || height <= 0) {
    os::logf("#Error: no render texture of %d x %d points", width, height);
    return nullptr;
  }
  const float scale = Director::instance().contentScaleFactor();
  // Points times content scale, truncated: 101 points at scale 1.5 gives 151.5, so 151 pixels.
  const int pixelsWide = static_cast<int>(width * scale), pixelsHigh = static_cast<int>(height * scale);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (pixelsWide > maxSize || pixelsHigh > maxSize) {
    os::logf("#Error: no render texture of %d x %d pixels (the GL allows %d)", pixelsWide, pixelsHigh, maxSize);
    return nullptr;
  }
  auto texture = Texture2D::createEmpty(pixelsWide, pixelsHigh);
  const GLuint textureName = texture->name();

  GLint previous = 0;
  // The previous binding is put back before the status is judged, so a failed create leaves the
  // caller's target bound.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // A texture name of 0 means no texture was made; the framebuffer is deleted either way, so a
  // failure leaks nothing.
  if (textureName == 0 || status != GL_FRAMEBUFFER_COMPLETE) {
    os::logf("#Error: no framebuffer for a render texture of %d x %d pixels (status 0x%x)", pixelsWide, pixelsHigh,
             status);
    glDeleteFramebuffers(1, &framebuffer);
    return nullptr;
  }
  return std::make_shared<RenderTexture>(std::move(texture), framebuffer);
}

RenderTexture::RenderTexture(std::shared_ptr<Texture2D> texture, unsigned framebuffer)
    : texture_(std::move(texture)), sprite_(Sprite::createWithTexture(texture_)), framebuffer_(framebuffer) {
  // Framebuffer rows are stored bottom-up, so the sprite flips them to show the picture upright.
  sprite_->setFlipY(true);
  setContentSize(texture_->contentSize());
  setAnchorPoint({0.5f, 0.5f});
}

RenderTexture::~RenderTexture() {
  // Ending first restores the saved framebuffer, viewport and projection before this framebuffer
  // goes away.
  if (drawing_) end();
  glDeleteFramebuffers(1, &framebuffer_);
}

void RenderTexture::begin() {
  // A nested begin is ignored, so the state saved by the first begin is not overwritten.
  if (drawing_) return;
  // Quads queued for the previous target are drawn there.
  gl::flushQuads();
  drawing_ = true;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  previousProjection_ = gl::projection();
  previousPixelMapping_ = gl::pixelMapping();
  gl::setPixelMapping({});
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, texture_->pixelsWide(), texture_->pixelsHigh());
  gl::setProjection(gl::orthographic(texture_->contentSize()));
  // The renderer starts at the identity, so a visited node is drawn at its own position in the
  // texture.
  renderer_.loadMatrix(AffineTransform::identity());
}

void RenderTexture::beginWithClear(Color4F color) {
  begin();
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::end() {
  if (!drawing_) return;
  // Quads queued while drawing must be drawn before the framebuffer changes, or they would land in
  // the previous target.
  gl::flushQuads();
  drawing_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
  gl::setProjection(previousProjection_);
  gl::setPixelMapping(previousPixelMapping_);
}

void RenderTexture::clear(Color4F color) {
  beginWithClear(color);
  end();
}

Renderer& RenderTexture::renderer() { return renderer_; }

std::optional<Image> RenderTexture::newImage() {
  Image image;
  image.width = texture_->pixelsWide();
  image.height = texture_->pixelsHigh();
  image.premultiplied = true;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  const bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  // begin() already flushes, but when the caller was drawing, quads may still be queued for this
  // texture.
  gl::flushQuads();
  // Earlier errors are drained, so the error read after glReadPixels is its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Each row is width * 4 bytes, always a multiple of 4, so no row padding is added.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  const GLenum error = glGetError();
  if (!wasDrawing) end();
  if (error != GL_NO_ERROR) {
    os::logf("#Error: cannot read a render texture's pixels (GL error 0x%x)", error);
    return std::nullopt;
  }
  // GL rows come bottom-up; flipping gives rows top to bottom.
  image.flipVertically();
  return image;
}

void RenderTexture::copyPixels(Texture2D& target, std::span<const PixelCopy> copies) {
  const GLuint texture = target.name();
  if (texture == 0) return;
  const bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  // Bound through gl_state, which flushes the queue first; the copies read from this framebuffer,
  // which begin() made current, in bottom-up coordinates.
  gl::bindTexture2D(texture);
  for (const PixelCopy& copy : copies) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, copy.toX, copy.toY, copy.from.x, copy.from.y, copy.from.width,
                        copy.from.height);
  }
  if (!wasDrawing) end();
}

bool RenderTexture::saveToFile(const std::filesystem::path& file) {
  const auto image = newImage();
  // False when the pixels cannot be read, without trying to write.
  return image && writePNG(*image, file);
}

void RenderTexture::visit(Renderer& renderer) {
  if (!isVisible()) return;
  renderer.pushMatrix();
  renderer.multiplyMatrix(nodeToParentTransform());
  // The sprite is anchored at its centre: place it over this node's content.
  sprite_->setPosition(Vec2{contentSize().width / 2, contentSize().height / 2});
  sprite_->visit(renderer);
  renderer.popMatrix();
}

}  // namespace engine
