#pragma once
// The setup state of one slot: the bone it hangs on, its colour and the attachment it shows at rest.
#include <string>

#include "skeleton/color.h"

namespace skeleton {

struct SlotData {
  std::string name;
  int bone = 0;  // index into the skeleton data's bones
  Color color;
  std::string attachment;  // empty: nothing shown at rest
};

}  // namespace skeleton
