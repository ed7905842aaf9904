#pragma once
// How much a zlib stream can inflate to at most, for readers that must not allocate what a header claims before
// the file could possibly hold it.
#include <cstdint>

namespace engine {

// A 258-byte match costs deflate at least two bits: no zlib stream inflates to more than 1032 times its length.
inline constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace engine
