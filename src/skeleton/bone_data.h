#pragma once
// The setup pose of one bone as read from the skeleton file. Bones are stored parents first.
#include <string>

namespace skeleton {

struct BoneData {
  std::string name;
  int parent = -1;  // index into the skeleton data's bones, -1 for a root
  float length = 0;
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  bool inheritRotation = true;
  bool inheritScale = true;
};

}  // namespace skeleton
