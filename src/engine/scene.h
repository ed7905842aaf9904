#pragma once
// The root of a tree the director runs: a node the size of the window, anchored at its centre but placed
// by its bottom-left corner.
#include <memory>

#include "engine/node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  Scene();
};

}  // namespace engine
