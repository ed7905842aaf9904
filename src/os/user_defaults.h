#pragma once
// Small persistent settings by key (bool, integer, number, string, data), kept as one JSON file in the
// data folder. Every change is written at once and atomically; a damaged file is moved aside and the
// defaults start empty; a file that cannot be read is left as it is, and the changes then stay in memory.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "os/service.h"

namespace os {

// The shared instance() keeps the data folder's "defaults.json".
class UserDefaults : public Service<UserDefaults> {
 public:
  explicit UserDefaults(std::filesystem::path file);

  bool boolForKey(const std::string& key) const;        // false when missing or not a bool/number
  int64_t integerForKey(const std::string& key) const;  // 0 when missing
  double doubleForKey(const std::string& key) const;    // 0 when missing
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<std::vector<uint8_t>> dataForKey(const std::string& key) const;
  bool hasKey(const std::string& key) const;

  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, int64_t value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);
  void setData(const std::string& key, const std::vector<uint8_t>& value);
  void removeObjectForKey(const std::string& key);

  // Reads the file again (another process or a test may have changed it).
  void reload();

 private:
  friend Service<UserDefaults>;
  UserDefaults();
  void store(const std::string& key, nlohmann::json value);
  void save();
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::json values_;
  // The file is there but could not be read at the last reload: it is never written over.
  bool unreadable_ = false;
};

}  // namespace os
