#pragma once
// Service keys and other deployment values, read at start and never committed: from the environment
// ("ZORPA_" followed by the key in upper case, e.g. ZORPA_ANALYTICS_API_KEY) or from "settings.json" in the
// data folder ({"analytics_api_key": "..."}). The environment wins.
#include <string>

namespace os {

class Settings {
 public:
  // The value, or the fallback when neither source has it.
  static std::string value(const std::string& key, const std::string& fallback = "");
  static bool flag(const std::string& key, bool fallback = false);
  // Forgets what was read, so a changed file or environment is read again (tests).
  static void reload();
};

}  // namespace os
