#pragma once
// Places rectangles in a fixed area and takes them back, for textures that many small images share. The area is
// cut into shelves (rows) as high as the first image that opened them; an image goes onto the lowest-waste shelf
// that has a free span wide enough and is at most half as high again as the image, else onto a new shelf, else
// onto a shelf that was emptied. Freed spans merge with their neighbours, and empty shelves at the end give their
// rows back, so places freed by images of the same sizes are found again and the area does not fill up with holes.
#include <optional>
#include <vector>

namespace engine {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class ShelfPacker {
 public:
  ShelfPacker(int width, int height);

  // A free place of the size, or nothing when none is left (or the size is empty or larger than the area).
  std::optional<PixelRect> allocate(int width, int height);
  // Gives back a place that allocate() handed out.
  void release(const PixelRect& rect);

 private:
  struct Span {
    int x = 0, width = 0;
  };
  struct Shelf {
    int y = 0, height = 0;
    std::vector<Span> free;  // sorted by x, never touching
    int used = 0;            // pixels of width handed out
  };
  std::optional<PixelRect> placeOn(Shelf& shelf, int width, int height);

  int width_, height_;
  std::vector<Shelf> shelves_;  // sorted by y
  int top_ = 0;                 // the first row below the last shelf
};

}  // namespace engine
