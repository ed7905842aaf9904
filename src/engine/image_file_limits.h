#pragma once
// What the image file readers (PNG, .pvr.ccz) share to refuse a file before allocating what its header claims:
// the largest texture side we accept, how far a zlib stream can inflate at most, and reading a header's numbers.
#include <cstdint>

namespace engine {

// The largest texture side we make or accept.
inline constexpr uint32_t kMaxImageSide = 8192;

// A 258-byte match costs deflate at least two bits: no zlib stream inflates to more than 1032 times its length.
inline constexpr uint64_t kMaxDeflateRatio = 1032;

inline uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace engine
