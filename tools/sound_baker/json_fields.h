#pragma once
// Strict reading of recipe objects: a misspelt key is an error rather than a silently ignored sound setting.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace sound_baker {

inline void requireKnownKeys(const nlohmann::json& object, std::initializer_list<const char*> known, const char* what) {
  if (!object.is_object()) throw std::runtime_error(std::string(what) + " must be an object");
  for (const auto& item : object.items()) {
    bool found = false;
    for (const char* key : known) found = found || item.key() == key;
    if (!found) throw std::runtime_error(std::string("unknown key \"") + item.key() + "\" in " + what);
  }
}

inline double number(const nlohmann::json& object, const char* key, double fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : it->get<double>();
}

}  // namespace sound_baker
