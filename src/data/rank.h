#pragma once
// A combo rank, reached by a best combo of at least comboLength.
#include <string>

namespace data {

class Rank {
 public:
  int comboLength = 0;
  std::string name;
  std::string achievement;
};

}  // namespace data
