#pragma once
// One text of the score screen's rotating tip bar.
#include <string>

namespace data {

class NinjaTip {
 public:
  std::string text;
};

}  // namespace data
