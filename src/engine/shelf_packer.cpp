/*
 * Allocates rectangles from rows of shelves within a fixed area. allocate() prefers the lowest
 * fitting shelf, then opens a new shelf at top_, then reuses an emptied one. placeOn() cuts each
 * place from the left of the first free span that is wide enough. release() finds the shelf by y,
 * inserts and merges the span, and pops empty shelves off the end so that top_ can move back up.
 */
#include "engine/shelf_packer.h"

#include <algorithm>

namespace engine {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {}

std::optional<PixelRect> ShelfPacker::placeOn(Shelf& shelf, int width, int height) {
  for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
    if (span->width < width) continue;
    const PixelRect rect{span->x, shelf.y, width, height};
    span->x += width;
    span->width -= width;
    // Empty spans are dropped so every free span has width; the iterator is not used after the
    // erase.
    if (span->width == 0) shelf.free.erase(span);
    shelf.used += width;
    return rect;
  }
  return std::nullopt;
}

std::optional<PixelRect> ShelfPacker::allocate(int width, int height) {
  if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
  // The fitting shelf that wastes the fewest rows.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    // Accepts shelves from the image's height up to half as high again, rounded down: for height
    // 10, shelf heights 10 to 15.
    if (shelf.height < height || shelf.height > height + height / 2) continue;
    // Among shelves of equal height, the earlier one with the lower y is kept.
    if (best && shelf.height >= best->height) continue;
    if (std::any_of(shelf.free.begin(), shelf.free.end(), [width](const Span& s) { return s.width >= width; })) {
      best = &shelf;
    }
  }
  if (best) return placeOn(*best, width, height);
  if (top_ + height <= height_) {
    // A new shelf is as high as this image and starts with a single span the full width of the
    // area.
    shelves_.push_back(Shelf{top_, height, {Span{0, width_}}, 0});
    top_ += height;
    return placeOn(shelves_.back(), width, height);
  }
  // An emptied shelf high enough takes an image of any lower height.
  for (Shelf& shelf : shelves_) {
    if (shelf.used == 0 && shelf.height >= height) return placeOn(shelf, width, height);
  }
  return std::nullopt;
}

void ShelfPacker::release(const PixelRect& rect) {
  const auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == rect.y; });
  if (shelf == shelves_.end()) return;
  auto next = std::lower_bound(shelf->free.begin(), shelf->free.end(), rect.x,
                               [](const Span& span, int x) { return span.x < x; });
  next = shelf->free.insert(next, Span{rect.x, rect.width});
  if (auto after = next + 1; after != shelf->free.end() && next->x + next->width == after->x) {
    next->width += after->width;
    shelf->free.erase(after);
  }
  if (next != shelf->free.begin()) {
    if (auto before = next - 1; before->x + before->width == next->x) {
      before->width += next->width;
      shelf->free.erase(next);
    }
  }
  shelf->used -= rect.width;
  // Only trailing empty shelves are popped; an empty shelf in the middle stays for the reuse loop
  // in allocate().
  while (!shelves_.empty() && shelves_.back().used == 0) {
    top_ = shelves_.back().y;
    shelves_.pop_back();
  }
}

}  // namespace engine
