// The engine's ".plist" frame list: an XML property list naming each frame's rectangle in the texture, its trim
// and its untrimmed size, plus the texture's file name and size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace atlas {

struct FrameEntry {
  std::string name;
  Rect frame;                       // in the texture, pixels, top-left origin; unrotated width and height
  double offsetX = 0, offsetY = 0;  // trimmed centre minus untrimmed centre, y up
  bool rotated = false;
  Rect sourceColorRect;  // the trimmed rectangle inside the untrimmed image, top-left origin
  int sourceWidth = 0, sourceHeight = 0;
  // Columns of the trimmed image, from its left edge, in which every pixel is fully clear; written only where
  // they are wide enough for the engine to skip.
  std::optional<ColumnRange> clearColumns;
  // The largest rectangle of the trimmed image, from its top-left corner, in which every pixel is fully opaque;
  // written only where it is large enough for the engine to draw it without blending.
  std::optional<Rect> opaqueRect;
};

struct FrameList {
  std::vector<FrameEntry> frames;
  std::string textureFileName;
  int textureWidth = 0, textureHeight = 0;
};

std::string writeFrameList(const FrameList& list);

// Parses what writeFrameList writes (and any plist of the same shape); `error` gets one line on failure.
std::optional<FrameList> readFrameList(const std::string& xml, std::string& error);

}  // namespace atlas
