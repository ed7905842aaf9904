/*
 * Finds a power-of-two texture for a list of sizes. packRects lists candidate textures by area and
 * passes each one that every rectangle could fit to tryPack, which runs the skyline packer and
 * shifts its result past the padding border.
 */
#include "packer.h"

#include <stb_rect_pack.h>

#include <algorithm>

namespace atlas {
namespace {

std::optional<Packing> tryPack(const std::vector<std::pair<int, int>>& sizes, int padding, int width, int height) {
  std::vector<stbrp_rect> rects(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = sizes[i].first + padding;
    rects[i].h = sizes[i].second + padding;
  }
  // Packing into a target `padding` smaller, then shifting every place by padding, leaves padding
  // on all four edges. With a 64-wide texture and padding 2, a 10-wide frame at packer x 50 ends
  // its padded width at 62 and lands at 52 to 62.
  const int innerWidth = width - padding, innerHeight = height - padding;
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(innerWidth));
  stbrp_context context;
  stbrp_init_target(&context, innerWidth, innerHeight, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BF_sortHeight);
  // Fails unless every rectangle was placed.
  if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return std::nullopt;
  Packing packing{width, height, std::vector<Rect>(sizes.size())};
  for (const stbrp_rect& r : rects) {
    packing.places[r.id] = {r.x + padding, r.y + padding, sizes[r.id].first, sizes[r.id].second};
  }
  return packing;
}

}  // namespace

std::optional<Packing> packRects(const std::vector<std::pair<int, int>>& sizes, int padding, int maxSide) {
  long long area = 0;
  // The padded area is a lower bound, so no candidate smaller than it is listed.
  for (auto [w, h] : sizes) area += static_cast<long long>(w + padding) * (h + padding);
  // Candidate textures by growing area; the first that holds everything wins.
  std::vector<std::pair<int, int>> candidates;
  for (int w = 16; w <= maxSide; w *= 2) {
    // Keeps the two sides within a ratio of 1:4.
    for (int h = std::max(16, w / 4); h <= w * 4 && h <= maxSide; h *= 2) {
      if (static_cast<long long>(w) * h >= area) candidates.emplace_back(w, h);
    }
  }
  // Equal areas keep the order built above, narrower first, as in 32x128, then 64x64, then 128x32.
  std::stable_sort(candidates.begin(), candidates.end(), [](auto a, auto b) {
    return static_cast<long long>(a.first) * a.second < static_cast<long long>(b.first) * b.second;
  });
  for (const auto& candidate : candidates) {
    const int w = candidate.first;
    const int h = candidate.second;
    bool fits = std::all_of(sizes.begin(), sizes.end(),
                            [&](auto s) { return s.first + 2 * padding <= w && s.second + 2 * padding <= h; });
    if (!fits) continue;
    if (auto packing = tryPack(sizes, padding, w, h)) return packing;
  }
  return std::nullopt;
}

}  // namespace atlas
