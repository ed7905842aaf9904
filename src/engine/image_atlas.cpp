/*
 * Packs runtime images into shared 2048-pixel page textures, each with a one-pixel border of
 * repeated edge pixels. add() asks place() for a bordered rectangle on a page with the same filter
 * and current content scale, writes the pixels there, and frameAt() wraps the rectangle in a
 * sprite frame that owns it. The atlas holds pages weakly, except the newest, while every frame
 * holds its page strongly, so a page lives as long as its frames.
 */
#include "engine/image_atlas.h"

#include <algorithm>
#include <array>

#include "engine/director.h"
#include "os/main_queue.h"

namespace engine {
namespace {

// 16 MB of RGBA at most, taken only where images are written: the score screen's images fit on one page.
constexpr int kPageSize = 2048;
constexpr int kBorder = 1;

// The copies that fill a place of (width + 2) x (height + 2) from an image of width x height: the image in the
// middle, then its edge rows, columns and corner pixels once more beside themselves.
std::array<PixelCopy, 9> bordered(int width, int height) {
  // right and top are the last column and row index: for a 3x2 image they are 2 and 1, the right
  // edge column is copied to x 4, and the nine copies fill a 5x4 place.
  const int right = width - 1, top = height - 1;
  return {{
      {{0, 0, width, height}, 1, 1},
      {{0, 0, 1, height}, 0, 1},
      {{right, 0, 1, height}, width + 1, 1},
      {{0, 0, width, 1}, 1, 0},
      {{0, top, width, 1}, 1, height + 1},
      {{0, 0, 1, 1}, 0, 0},
      {{right, 0, 1, 1}, width + 1, 0},
      {{0, top, 1, 1}, 0, height + 1},
      {{right, top, 1, 1}, width + 1, height + 1},
  }};
}

Image withBorder(const Image& image) {
  Image out;
  out.width = image.width + 2 * kBorder;
  out.height = image.height + 2 * kBorder;
  out.premultiplied = image.premultiplied;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (const PixelCopy& copy : bordered(image.width, image.height)) {
    for (int row = 0; row < copy.from.height; ++row) {
      const uint8_t* from = &image.pixels[(static_cast<size_t>(copy.from.y + row) * image.width + copy.from.x) * 4];
      uint8_t* to = &out.pixels[(static_cast<size_t>(copy.toY + row) * out.width + copy.toX) * 4];
      std::copy(from, from + copy.from.width * 4, to);
    }
  }
  return out;
}

}  // namespace

struct ImageAtlas::Page {
  std::shared_ptr<Texture2D> texture;
  Filter filter = Filter::Linear;
  std::mutex mutex;
  ShelfPacker packer{kPageSize, kPageSize};
};

// Gives nothing off the main thread, when the bordered size exceeds a page, or when a new page
// texture cannot be made; callers then fall back to a texture of their own.
std::optional<ImageAtlas::Place> ImageAtlas::place(int width, int height, Filter filter) {
  if (!os::MainQueue::instance().isMainThread()) return std::nullopt;
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  if (w > kPageSize || h > kPageSize) return std::nullopt;
  const float scale = Director::instance().contentScaleFactor();
  std::lock_guard lock(mutex_);
  std::erase_if(pages_, [](const std::weak_ptr<Page>& page) { return page.expired(); });
  for (const auto& weak : pages_) {
    auto page = weak.lock();
    if (!page || page->filter != filter || page->texture->contentScale() != scale) continue;
    std::lock_guard pageLock(page->mutex);
    // The page lock is needed even here, because a frame dropped on another thread may be
    // returning a rectangle to the same packer.
    if (auto rect = page->packer.allocate(w, h)) return Place{std::move(page), *rect};
  }
  auto page = std::make_shared<Page>();
  page->texture = Texture2D::createUnwritten(kPageSize, kPageSize);
  if (page->texture->name() == 0) return std::nullopt;
  page->filter = filter;
  if (filter == Filter::Nearest) page->texture->setAliasTexParameters();
  pages_.push_back(page);
  // Replacing newest_ lets the previous newest page be freed once its last frame goes.
  newest_ = page;
  std::lock_guard pageLock(page->mutex);
  return Place{page, *page->packer.allocate(w, h)};
}

std::shared_ptr<SpriteFrame> ImageAtlas::frameAt(const Place& place) {
  // Holds the place for as long as the frame is held.
  struct Held {
    Place place;
    std::shared_ptr<SpriteFrame> frame;
    // Runs before the members are destroyed, so place.page is still alive while the rectangle goes
    // back; the page itself may then go with it.
    ~Held() {
      std::lock_guard lock(place.page->mutex);
      place.page->packer.release(place.rect);
    }
  };
  // The frame shows the place minus its border: a place at (10, 20) of 52x22 gives (11, 21) of
  // 50x20.
  const Size size{float(place.rect.width - 2 * kBorder), float(place.rect.height - 2 * kBorder)};
  const Rect inner{{float(place.rect.x + kBorder), float(place.rect.y + kBorder)}, size};
  std::shared_ptr<Held> held(
      new Held{place, SpriteFrame::createWithTexture(place.page->texture, inner, false, {}, size)});
  // Aliasing constructor: the pointer points at the frame but shares ownership of Held, so the
  // place is released only when the last copy of the frame is dropped.
  return std::shared_ptr<SpriteFrame>(held, held->frame.get());
}

std::shared_ptr<SpriteFrame> ImageAtlas::add(const Image& image, Filter filter) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  const auto placed = place(image.width, image.height, filter);
  if (!placed) {
    auto texture = Texture2D::create(image);
    if (filter == Filter::Nearest) texture->setAliasTexParameters();
    return SpriteFrame::createWithTexture(texture, {{0, 0}, texture->contentSize()});
  }
  Image stored = withBorder(image);
  stored.premultiply();
  placed->page->texture->setSubImage(placed->rect.x, placed->rect.y, stored);
  return frameAt(*placed);
}

std::shared_ptr<SpriteFrame> ImageAtlas::add(RenderTexture& image) {
  const auto& texture = image.texture();
  const int width = texture->pixelsWide(), height = texture->pixelsHigh();
  const auto placed = place(width, height, Filter::Linear);
  if (!placed) return SpriteFrame::createWithTexture(texture, {{0, 0}, texture->contentSize()});
  auto copies = bordered(width, height);
  for (PixelCopy& copy : copies) {
    // bordered() gives offsets within the place; adding its corner turns them into page
    // coordinates.
    copy.toX += placed->rect.x;
    copy.toY += placed->rect.y;
  }
  image.copyPixels(*placed->page->texture, copies);
  return frameAt(*placed);
}

size_t ImageAtlas::pageCount() {
  // Expired entries stay in the list until the next place(), so they are skipped rather than
  // counted.
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(pages_.begin(), pages_.end(), [](const std::weak_ptr<Page>& page) { return !page.expired(); }));
}

}  // namespace engine
