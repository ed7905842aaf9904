/*
 * Looks up deployment values by key, first in the process environment and then in settings.json in
 * the data folder. The file is read at most once and cached under a mutex until reload. value
 * turns strings, booleans and numbers into text; flag reads value and accepts only a few spellings
 * as true. A missing, damaged or unreadable file leaves an empty object cached, so it is not read
 * again until reload.
 */
#include "os/settings.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"

namespace os {
namespace {

// A handful of keys and service addresses, written by hand.
constexpr uint64_t kMaximumFileSize = 64u << 10;

struct SettingsState {
  std::mutex mutex;
  std::optional<nlohmann::json> file;
};

SettingsState& state() {
  static SettingsState s;
  return s;
}

const nlohmann::json& fileValues(SettingsState& s) {
  if (!s.file) {
    // Set before reading, so an absent or failed file still counts as read and is not retried on
    // every lookup.
    s.file = nlohmann::json::object();
    const auto file = Paths::dataDir() / "settings.json";
    std::error_code error;
    if (auto text = readFile(file, kMaximumFileSize, error)) {
      // The false argument makes parse return a discarded value instead of throwing, and is_object
      // then rejects it.
      nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
      if (parsed.is_object()) s.file = std::move(parsed);
      else logf("#Error: settings.json in the data folder is not a JSON object; it is ignored (%s)", file.c_str());
    } else if (isDamaged(error)) {
      // The player's own file, never written by the game: it stays where it is, unused.
      logf("#Error: settings.json in the data folder is %s; it is ignored (%s)", error.message().c_str(), file.c_str());
    } else if (error != std::errc::no_such_file_or_directory) {
      // Missing is normal; there but unreadable is a fault the player should be told about.
      logf("#Error: cannot read %s (%s); its settings are not used", file.c_str(), error.message().c_str());
    }
  }
  return *s.file;
}

}  // namespace

std::string Settings::value(const std::string& key, const std::string& fallback) {
  std::string variable = "ZORPA_" + key;
  // For example, key "analytics_api_key" becomes ZORPA_ANALYTICS_API_KEY.
  std::transform(variable.begin(), variable.end(), variable.begin(), [](unsigned char c) { return std::toupper(c); });
  if (const char* env = std::getenv(variable.c_str()); env && *env) return env;
  SettingsState& s = state();
  std::lock_guard lock(s.mutex);
  const nlohmann::json& values = fileValues(s);
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
  // dump gives the number's JSON text, e.g. 3 or 0.5.
  if (it->is_number()) return it->dump();
  return fallback;
}

bool Settings::flag(const std::string& key, bool fallback) {
  const std::string text = value(key);
  if (text.empty()) return fallback;
  // Any other non-empty text, including "0" or "TRUE", gives false rather than the fallback.
  return text == "1" || text == "true" || text == "yes" || text == "on";
}

void Settings::reload() {
  std::lock_guard lock(state().mutex);
  state().file.reset();
}

}  // namespace os
