#pragma once
// The analytics log as the game wrote it, for tests that check the events a run or a screen sends.
#include <fstream>
#include <string>
#include <vector>

#include "services/analytics.h"

namespace testing_support {

// Every line of the log, in order.
inline std::vector<std::string> analyticsLogLines() {
  std::ifstream in(services::Analytics::instance().logFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  return lines;
}

}  // namespace testing_support
