/*
 * Answers layout questions from the pixels of a node drawn on its own. drawAlone renders the node
 * fully opaque and records how many image pixels make one point. Picture pairs that drawing with
 * the sprite's node-to-world transform, so pixel boxes and window rectangles convert both ways
 * through inWorld and under. edgeNear, letteringIn and partSideRuns scan the drawing for a sharp
 * step near a text, for the face around lettering of one colour, and for ink covering part of a
 * frame side. Pixel rows run top down while points run bottom up, so every conversion flips y
 * against drawing.rows.
 */
#include "game/layout_pictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/presentation_fixture.h"

namespace layout {
namespace {

// A step between neighbouring pixels (of 255, in any channel) from which a picture has an edge there: an outline,
// an ornament. The shading and highlights of a face change more gently.
constexpr int kEdgeStep = 64;
// How far (of 255) a pixel may lie from a lettering's colour and still be its ink, and from the blends of the
// lettering with its face and still be either.
constexpr int kLetterColour = 12;
constexpr int kBlendSlack = 48;

// How far (the largest channel's difference, of 255) a pixel lies from the blends of two opaque colours.
int offBlend(const uint8_t* pixel, const std::array<int, 3>& a, const std::array<int, 3>& b) {
  // Projects the pixel onto the segment from a to b: along / length is where the nearest point
  // lies, clamped to the segment's ends. For example a = {0,0,0}, b = {100,100,100} and pixel
  // {50,50,50,255} give along 15000 and length 30000, so t = 0.5 and the distance is 0. When a
  // equals b, length is 0 and t stays 0, so only the distance from a is measured.
  float along = 0, length = 0;
  for (int c = 0; c < 3; ++c) {
    along += static_cast<float>((pixel[c] - a[c]) * (b[c] - a[c]));
    length += static_cast<float>((b[c] - a[c]) * (b[c] - a[c]));
  }
  const float t = length > 0 ? std::clamp(along / length, 0.0f, 1.0f) : 0.0f;
  // Missing alpha counts as distance. A pixel with alpha 200 starts at 55, so a pixel that is not
  // fully opaque never lies closer to the blend than its missing opacity.
  int most = 255 - pixel[3];
  for (int c = 0; c < 3; ++c)
    most = std::max(most, static_cast<int>(std::lround(std::abs(pixel[c] - (a[c] + t * (b[c] - a[c]))))));
  return most;
}

}  // namespace

std::optional<PixelBox> Drawing::inkBox() const {
  // Only the first columns by rows pixels are scanned, so padding in the image past the content is
  // never counted as ink.
  return boxOf(columns, rows, [&](int x, int y) { return alphaAt(x, y) >= kInkAlpha; });
}

std::optional<Drawing> drawAlone(engine::Node& node) {
  const engine::Size size = node.contentSize();
  // Fractional sizes round up, so a content size of 100.4 points gives a width of 101. A size
  // under one point on either axis yields null without drawing anything.
  const int width = static_cast<int>(std::ceil(size.width)), height = static_cast<int>(std::ceil(size.height));
  if (width < 1 || height < 1) return std::nullopt;
  // Opaque, so that its ink reads the same whatever fade it is in.
  const uint8_t opacity = node.opacity();
  // The node's own opacity is put back right after the draw, so the caller's node keeps its fade.
  node.setOpacity(255);
  engine::Image image = pixelsOf(node);
  node.setOpacity(opacity);
  if (image.width <= 0) return std::nullopt;

  Drawing drawing{std::move(image)};
  // Scale is image pixels per rounded-up point. For example, 100.4 points drawn 202 pixels wide
  // give 202 / 101 = 2. Columns are then min(202, round(200.8)) = 201.
  drawing.scale = static_cast<float>(drawing.image.width) / static_cast<float>(width);
  drawing.columns = std::min(drawing.image.width, static_cast<int>(std::lround(size.width * drawing.scale)));
  drawing.rows = std::min(drawing.image.height, static_cast<int>(std::lround(size.height * drawing.scale)));
  return drawing;
}

engine::Rect Picture::whole() const { return inWorld({0, 0, drawing.columns, drawing.rows}); }

engine::Rect Picture::inWorld(const PixelBox& pixels) const {
  const float scale = drawing.scale;
  // Pixel rows count from the top and points from the bottom. With rows 40 and scale 2, the box
  // top 0 / bottom 10 becomes y = 15 with height 5 before toWorld is applied.
  return toWorld.apply(engine::Rect{{pixels.left / scale, (drawing.rows - pixels.bottom) / scale},
                                    {(pixels.right - pixels.left) / scale, (pixels.bottom - pixels.top) / scale}});
}

std::optional<PixelBox> Picture::under(const engine::Rect& box, float margin) const {
  const float scale = drawing.scale, height = drawing.rows / scale;
  const engine::Rect local = toWorld.invert().apply(box);
  // Grows the box by margin points and rounds outward, so any pixel the box partly covers is
  // included. The y range is flipped against the picture's height in points.
  const PixelBox pixels{static_cast<int>(std::floor((local.minX() - margin) * scale)),
                        static_cast<int>(std::floor((height - local.maxY() - margin) * scale)),
                        static_cast<int>(std::ceil((local.maxX() + margin) * scale)),
                        static_cast<int>(std::ceil((height - local.minY() + margin) * scale))};
  // A box that reaches outside the drawn content gives null rather than a clipped box. Callers
  // read this as ink running past the picture.
  if (pixels.left < 0 || pixels.top < 0 || pixels.right > drawing.columns || pixels.bottom > drawing.rows)
    return std::nullopt;
  return pixels;
}

bool Picture::inkAt(engine::Vec2 point) const {
  const engine::Vec2 at = toWorld.invert().apply(point);
  const int column = static_cast<int>(std::floor(at.x * drawing.scale));
  // A point at local y = 0 falls in the bottom row, rows - 1.
  const int row = drawing.rows - 1 - static_cast<int>(std::floor(at.y * drawing.scale));
  return column >= 0 && row >= 0 && column < drawing.columns && row < drawing.rows &&
         drawing.alphaAt(column, row) >= kInkAlpha;
}

std::optional<Picture> pictureOf(const engine::Sprite& sprite) {
  if (!sprite.texture()) return std::nullopt;
  // A fresh sprite from the display frame draws the frame alone, without the original's children.
  // The flips are copied so the pixels match what is shown.
  auto picture = engine::Sprite::createWithSpriteFrame(sprite.displayFrame());
  picture->setFlipX(sprite.flipX());
  picture->setFlipY(sprite.flipY());
  auto drawing = drawAlone(*picture);
  if (!drawing) return std::nullopt;
  // The transform comes from the original sprite, so pixel boxes map onto where that sprite
  // actually is in the window.
  return Picture{std::move(*drawing), sprite.nodeToWorldTransform()};
}

std::optional<engine::Rect> edgeNear(const Picture& picture, const engine::Rect& ink, float margin) {
  const auto box = picture.under(ink, margin);
  if (!box) return picture.whole();
  const Drawing& drawing = picture.drawing;
  // Largest difference over all four channels, so a step in alpha alone also counts as an edge.
  const auto step = [&](int x0, int y0, int x1, int y1) {
    const uint8_t *a = drawing.pixelAt(x0, y0), *b = drawing.pixelAt(x1, y1);
    int most = 0;
    for (int channel = 0; channel < 4; ++channel) most = std::max(most, std::abs(int{a[channel]} - int{b[channel]}));
    return most;
  };
  // Each pixel is compared only with its right and lower neighbours inside the box, so every
  // adjacent pair is checked once. The first hit in row-major order is returned as a one-pixel
  // rectangle.
  for (int y = box->top; y < box->bottom; ++y)
    for (int x = box->left; x < box->right; ++x)
      if ((x + 1 < box->right && step(x, y, x + 1, y) >= kEdgeStep) ||
          (y + 1 < box->bottom && step(x, y, x, y + 1) >= kEdgeStep))
        return picture.inWorld({x, y, x + 1, y + 1});
  return std::nullopt;
}

std::optional<Lettering> letteringIn(const Picture& picture, std::array<int, 3> colour) {
  const Drawing& drawing = picture.drawing;
  // Passing the colour as both ends measures plain distance from it. Because missing alpha adds to
  // that distance, only nearly opaque pixels within 12 of the colour count as ink.
  const auto isLetter = [&](int x, int y) { return offBlend(drawing.pixelAt(x, y), colour, colour) <= kLetterColour; };
  const auto letters = boxOf(drawing.columns, drawing.rows, isLetter);
  if (!letters) return std::nullopt;
  Lettering lettering{picture.inWorld(*letters), std::nullopt};
  const auto box = picture.under(lettering.ink);
  if (!box) {
    lettering.offFace = picture.whole();
    return lettering;
  }
  std::map<std::array<int, 3>, int> counts;
  for (int y = box->top; y < box->bottom; ++y)
    for (int x = box->left; x < box->right; ++x)
      if (const uint8_t* p = drawing.pixelAt(x, y); p[3] == 255 && !isLetter(x, y)) ++counts[{p[0], p[1], p[2]}];
  // With no opaque non-ink pixel under the lettering, no face can be chosen, and offFace stays
  // null.
  if (counts.empty()) return lettering;
  // Ties go to the first maximum in map order, which is the smallest RGB array.
  const std::array<int, 3> face = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                  })->first;
  for (int y = box->top; y < box->bottom; ++y)
    for (int x = box->left; x < box->right; ++x)
      if (offBlend(drawing.pixelAt(x, y), face, colour) > kBlendSlack) {
        lettering.offFace = picture.inWorld({x, y, x + 1, y + 1});
        return lettering;
      }
  return lettering;
}

std::vector<SideRun> partSideRuns(const Picture& picture) {
  const Drawing& drawing = picture.drawing;
  const struct {
    const char* name;
    bool across;  // along a row (top, bottom) rather than a column
    int fixed;    // that row's or column's index
  } sides[] = {
      {"top", true, 0}, {"bottom", true, drawing.rows - 1}, {"left", false, 0}, {"right", false, drawing.columns - 1}};
  std::vector<SideRun> runs;
  for (const auto& side : sides) {
    const int length = side.across ? drawing.columns : drawing.rows;
    const auto inked = [&](int i) {
      return (side.across ? drawing.alphaAt(i, side.fixed) : drawing.alphaAt(side.fixed, i)) >= kInkAlpha;
    };
    // Walks each side in maximal runs of consecutive ink pixels, skipping pixels that are not ink
    // one at a time.
    for (int first = 0; first < length;) {
      if (!inked(first)) {
        ++first;
        continue;
      }
      int end = first;
      while (end < length && inked(end)) ++end;
      // A run spanning the whole side is not reported; only runs that stop short at one end or
      // both are.
      if (first > 0 || end < length) {
        // A line on the frame's side, as thin as nothing.
        const int edge = side.fixed == 0 ? 0 : side.fixed + 1;
        runs.push_back({side.name, picture.inWorld(side.across ? PixelBox{first, edge, end, edge}
                                                               : PixelBox{edge, first, edge, end})});
      }
      first = end;
    }
  }
  return runs;
}

}  // namespace layout
