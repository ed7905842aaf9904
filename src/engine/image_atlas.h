#pragma once
// The images made while the game runs (label texts, outlined labels, panels, buttons) share a few large
// textures ("pages") instead of owning a texture each, so that they go out in one draw call when drawn one after
// another. Each image is kept with a one-pixel border that repeats its edge pixels: linear filtering at its edges
// then samples what a texture of its own clamps to, so an image draws the pixels it drew from a texture of its
// own.
//
// A stored image is a sprite frame. Its place is given back when the last holder of the frame lets go of it,
// and a page goes with its last image (the newest page stays for the next ones). Pages are made for one content
// scale and one filter. An image stored off the main thread (pages are uploaded there), or too large for a page,
// gets a texture of its own instead. Frames may be dropped on any thread.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "engine/render_texture.h"
#include "engine/shelf_packer.h"
#include "engine/sprite_frame.h"
#include "os/service.h"

namespace engine {

class ImageAtlas : public os::Service<ImageAtlas> {
 public:
  enum class Filter { Linear, Nearest };

  // A frame showing the image (premultiplied on the way), filtered so. Null for an empty image.
  std::shared_ptr<SpriteFrame> add(const Image& image, Filter filter);
  // A frame showing the render texture's pixels as they are now, filtered linearly; its rows stay bottom-up, as
  // render textures keep them (show it flipped vertically).
  std::shared_ptr<SpriteFrame> add(RenderTexture& image);

  // Pages alive now.
  size_t pageCount();

  struct Page;

 private:
  friend os::Service<ImageAtlas>;
  ImageAtlas() = default;

  struct Place {
    std::shared_ptr<Page> page;
    PixelRect rect;  // border included
  };
  std::optional<Place> place(int width, int height, Filter filter);
  static std::shared_ptr<SpriteFrame> frameAt(const Place& place);

  std::mutex mutex_;
  std::vector<std::weak_ptr<Page>> pages_;
  std::shared_ptr<Page> newest_;
};

}  // namespace engine
