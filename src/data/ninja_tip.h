#pragma once
// One text of the score screen's rotating tip bar.
#include <string>

class NinjaTip {
 public:
  std::string text;
};
