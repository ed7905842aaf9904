#pragma once
// Test atlas frames made in memory and the skeleton fixtures of the glue tests.
#include <memory>
#include <string>

#include "engine/texture2d.h"

namespace skeleton_glue {

// Absolute path of a fixture in fixtures/skeletons.
std::string fixture(const std::string& name);

// Puts the test frames into the shared sprite-frame cache, all in one 64 x 64 pixel texture:
//   "body"  at (0, 0) 16 x 32, orange with a darker top row;
//   "hand"  24 x 8, stored rotated at (16, 0) (8 wide, 24 high), green with a yellow fist at its right end;
//   "badge" at (24, 0) 16 x 16, blue;
//   "under" at (40, 0) and "over" at (48, 0), 8 x 8, solid red and solid blue.
// Returns the texture. Safe to call again.
std::shared_ptr<engine::Texture2D> registerTestFrames();

}  // namespace skeleton_glue
