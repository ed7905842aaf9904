// Vector art to pixels: runs rsvg-convert (argument vector, no shell) and decodes the PNG it prints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "atlas_format/image.h"

namespace atlas {

// Straight (not premultiplied) RGBA at `zoom` pixels per SVG unit; nullopt with `error` set on failure.
std::optional<Image> rasterizeSvg(const std::filesystem::path& svg, int zoom, std::string& error);

// Rasterizes every file on up to `jobs` threads; results in the same order. The first failure wins `error`.
std::optional<std::vector<Image>> rasterizeAll(const std::vector<std::filesystem::path>& svgs, int zoom, int jobs,
                                               std::string& error);

}  // namespace atlas
