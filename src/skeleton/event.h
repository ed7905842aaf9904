#pragma once
// Named events keyed in animations, with the default values an event key may override.
#include <string>

namespace skeleton {

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// One fired event key.
struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

}  // namespace skeleton
