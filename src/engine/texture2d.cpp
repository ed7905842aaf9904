#include "engine/texture2d.h"

#include "engine/director.h"
#include "engine/gl_state.h"
#include "os/main_queue.h"

namespace engine {
namespace {

float contentScaleFactor() { return Director::instance().contentScaleFactor(); }

}  // namespace

Texture2D::Texture2D(int pixelsWide, int pixelsHigh, float contentScale)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), contentScale_(contentScale > 0 ? contentScale : 1) {}

std::shared_ptr<Texture2D> Texture2D::create(Image image) {
  image.premultiply();
  std::shared_ptr<Texture2D> texture(new Texture2D(image.width, image.height, contentScaleFactor()));
  texture->pending_ = std::move(image);
  if (os::MainQueue::instance().isMainThread()) {
    std::lock_guard lock(texture->mutex_);
    texture->upload();
  } else {
    // Made at the first use on the main thread; textures not used yet are made one a frame, so a screen that
    // follows a load shows without waiting for all of them (each costs the GL a copy of its pixels).
    std::weak_ptr<Texture2D> weak = texture;
    os::MainQueue::instance().postUnhurried([weak] {
      if (auto alive = weak.lock()) alive->name();
    });
  }
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::createEmpty(int pixelsWide, int pixelsHigh) {
  std::shared_ptr<Texture2D> texture(new Texture2D(pixelsWide, pixelsHigh, contentScaleFactor()));
  // Zero-filled, so a render target starts transparent whatever it is used for.
  Image blank;
  blank.width = pixelsWide;
  blank.height = pixelsHigh;
  blank.pixels.assign(static_cast<size_t>(pixelsWide) * pixelsHigh * 4, 0);
  texture->pending_ = std::move(blank);
  std::lock_guard lock(texture->mutex_);
  texture->upload();
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::createUnwritten(int pixelsWide, int pixelsHigh) {
  std::shared_ptr<Texture2D> texture(new Texture2D(pixelsWide, pixelsHigh, contentScaleFactor()));
  Image nothing;
  nothing.width = pixelsWide;
  nothing.height = pixelsHigh;
  texture->pending_ = std::move(nothing);
  std::lock_guard lock(texture->mutex_);
  texture->upload();
  return texture;
}

Texture2D::~Texture2D() {
  if (name_ == 0) return;
  const GLuint name = name_;
  if (os::MainQueue::instance().isMainThread()) {
    gl::deleteTexture(name);
  } else {
    os::MainQueue::instance().post([name] { gl::deleteTexture(name); });
  }
}

GLuint Texture2D::name() {
  std::lock_guard lock(mutex_);
  if (pending_) upload();
  return name_;
}

void Texture2D::upload() {
  if (name_ == 0) glGenTextures(1, &name_);
  if (name_ == 0) return;  // no GL context: the pixels stay pending
  gl::bindTexture2D(name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Non-power-of-two sizes are legal in GLES2 with clamped edges and no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  applyFilter();
  // No pixels (an unwritten texture) leaves them to the GL, undefined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide_, pixelsHigh_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pending_->pixels.empty() ? nullptr : pending_->pixels.data());
  pending_.reset();
}

void Texture2D::setSubImage(int x, int y, const Image& image) {
  const GLuint texture = name();
  if (texture == 0) return;
  gl::bindTexture2D(texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
}

void Texture2D::applyFilter() {
  const GLint filter = antiAliased_ ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
  antiAliased_ = true;
  if (const GLuint texture = name()) {
    gl::bindTexture2D(texture);
    applyFilter();
  }
}

void Texture2D::setAliasTexParameters() {
  antiAliased_ = false;
  if (const GLuint texture = name()) {
    gl::bindTexture2D(texture);
    applyFilter();
  }
}

}  // namespace engine
