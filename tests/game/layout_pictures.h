#pragma once
// The pixels behind the layout rules (layout_check.h): a node drawn alone, a picture a text lies on with the way
// to and from window points, and what a picture shows under a text or along its frame's sides.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace layout {

// Alpha (of 255) from which a pixel counts as ink.
inline constexpr uint8_t kInkAlpha = 96;
// Points of room a text keeps from the edges of the picture it lies on.
inline constexpr float kClearance = 1.0f;

// Pixels [left, right) x [top, bottom), rows from the top.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A node drawn alone, upright and unscaled, into a texture of its content size. Rows of the image run top to
// bottom; the content covers its first `columns` by `rows` pixels, `scale` pixels a point.
struct Drawing {
  engine::Image image;
  float scale = 1;
  int columns = 0, rows = 0;

  const uint8_t* pixelAt(int x, int y) const { return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4]; }
  uint8_t alphaAt(int x, int y) const { return pixelAt(x, y)[3]; }
  // The box of the content's pixels that are ink; null for none.
  std::optional<PixelBox> inkBox() const;
};
std::optional<Drawing> drawAlone(engine::Node& node);

// The box of the pixels of a columns x rows image for which inked(x, y) holds; null for none.
template <class Inked>
std::optional<PixelBox> boxOf(int columns, int rows, Inked inked) {
  PixelBox box{columns, rows, -1, -1};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      if (inked(x, y)) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
  if (box.right < 0) return std::nullopt;
  return box;
}

// A picture drawn alone and the transform from its points to the window's.
struct Picture {
  Drawing drawing;
  engine::AffineTransform toWorld;

  engine::Rect whole() const;  // in window points
  engine::Rect inWorld(const PixelBox& pixels) const;
  // The pixels under a box in window points grown by `margin` points; null when they run past the picture.
  std::optional<PixelBox> under(const engine::Rect& box, float margin = kClearance) const;
  // Whether the picture is ink at a point in window points.
  bool inkAt(engine::Vec2 point) const;
};
// The picture a sprite shows (its frame, flipped alike), without its children; null for a sprite without one.
std::optional<Picture> pictureOf(const engine::Sprite& sprite);

// Under a text laid on a picture: the first place (in window points) where the picture is not plain under the
// ink or within `margin` points around it (a sharp step between neighbouring pixels: an outline, an ornament, a
// stripe), or the picture's whole box when the ink runs past it.
std::optional<engine::Rect> edgeNear(const Picture& picture, const engine::Rect& ink, float margin = kClearance);

// Around words drawn into a picture in one colour: the box of their ink (the pixels of that colour), and the first
// place within the clearance around it whose colour is neither the face's (the commonest other colour there), the
// words' nor a blend of the two. Null when the picture has no pixel of that colour.
struct Lettering {
  engine::Rect ink;
  std::optional<engine::Rect> offFace;
};
std::optional<Lettering> letteringIn(const Picture& picture, std::array<int, 3> colour);

// The runs of ink along the sides of a picture's frame that cover only part of a side, as lines in window points.
struct SideRun {
  const char* side;  // "top", "bottom", "left" or "right"
  engine::Rect run;
};
std::vector<SideRun> partSideRuns(const Picture& picture);

}  // namespace layout
