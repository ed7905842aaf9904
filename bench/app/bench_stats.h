// Small figures the app benchmarks print beside their timings.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return 0;
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The machine is shared: every figure is quoted with the load it was taken under.
inline std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " (1 min), " + five + " (5 min)";
}
