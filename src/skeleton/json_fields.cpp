/*
 * Typed readers over nlohmann::json records. Each one looks a key up through member(), which
 * treats an absent key and a null value alike. In that case the reader returns the caller's
 * fallback. A value of the wrong type throws a ReadError built by invalid(). color and curve are
 * built on text and number, and keysInTimeOrder orders an animation's keys by keyTime.
 */
#include "skeleton/json_fields.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace skeleton::json_fields {

namespace {
// Wraps the key in double quotes so that error messages show it as it appears in the file.
std::string quoted(const char* key) { return std::string("\"") + key + "\""; }
}  // namespace

ReadError invalid(const std::string& detail) { return ReadError("Invalid skeleton file: " + detail); }

const Json* member(const Json& object, const char* key) {
  // Checking the record first makes the error name the key that was being looked for.
  if (!object.is_object()) throw invalid("expected an object around " + quoted(key));
  const auto found = object.find(key);
  // A null counts as absent, so "x": null takes the fallback like a missing "x".
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

const Json* objectMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value != nullptr && !value->is_object()) throw invalid(quoted(key) + " is not an object");
  return value;
}

const Json* arrayMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value != nullptr && !value->is_array()) throw invalid(quoted(key) + " is not an array");
  return value;
}

float number(const Json& object, const char* key, float fallback) {
  const Json* value = member(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_number()) throw invalid(quoted(key) + " is not a number");
  return value->get<float>();
}

int integer(const Json& object, const char* key, int fallback) {
  const Json* value = member(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_number()) throw invalid(quoted(key) + " is not a number");
  // The value is read as a double so that, for example, 3e9 can be seen to exceed INT_MAX before
  // conversion. A fraction such as 2.7 passes the check and the cast truncates it to 2.
  const double whole = value->get<double>();
  // An int holds no more: a larger value (or one beyond a double, read as infinity) is a damaged file.
  if (!(whole >= INT_MIN && whole <= INT_MAX)) throw invalid(quoted(key) + " is out of range");
  return static_cast<int>(whole);
}

bool flag(const Json& object, const char* key, bool fallback) {
  const Json* value = member(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) throw invalid(quoted(key) + " is not true or false");
  return value->get<bool>();
}

std::string text(const Json& object, const char* key, const std::string& fallback) {
  const Json* value = member(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_string()) throw invalid(quoted(key) + " is not a string");
  return value->get<std::string>();
}

Color color(const Json& object, const char* key) {
  // An absent colour reads as "ffffffff", opaque white.
  const std::string hex = text(object, key, "ffffffff");
  const bool digitsOnly =
      std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  if ((hex.size() != 8 && hex.size() != 6) || !digitsOnly) throw invalid(quoted(key) + " is not a colour: " + hex);
  auto channel = [&](size_t i) {
    // Reads two hex digits at offset i. For a six-digit colour, offset 6 is past the end, so alpha
    // is 1. For example, "ff800000" gives r 1, g 128/255 (about 0.502), b 0 and a 0.
    return i + 2 <= hex.size() ? std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0f : 1.0f;
  };
  return {channel(0), channel(2), channel(4), channel(6)};
}

Curve curve(const Json& key) {
  const Json* value = member(key, "curve");
  if (value == nullptr) return Curve::linear();
  if (value->is_string()) {
    const std::string name = value->get<std::string>();
    if (name == "stepped") return Curve::stepped();
    if (name == "linear") return Curve::linear();
    throw invalid("unknown curve: " + name);
  }
  // An array of any other length, or one holding a non-number, falls through to the final throw.
  if (value->is_array() && value->size() == 4 &&
      std::all_of(value->begin(), value->end(), [](const Json& c) { return c.is_number(); })) {
    return Curve::bezier((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
                         (*value)[3].get<float>());
  }
  if (value->is_number()) {
    // In this form "curve" holds only cx1, and the other three values sit beside it in the key,
    // with defaults 0, 1 and 1.
    return Curve::bezier(value->get<float>(), number(key, "c2", 0), number(key, "c3", 1), number(key, "c4", 1));
  }
  throw invalid("\"curve\" is not a curve");
}

// A key without "time" sits at 0.
float keyTime(const Json& key) { return number(key, "time", 0); }

std::vector<const Json*> keysInTimeOrder(const Json& keys) {
  if (!keys.is_array()) throw invalid("keys are not an array");
  std::vector<std::pair<float, const Json*>> timed;
  for (const Json& key : keys) {
    if (!key.is_object()) throw invalid("a key is not an object");
    timed.emplace_back(keyTime(key), &key);
  }
  // The sort is stable, so keys with equal times keep their file order.
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Json*> ordered;
  // The pointers point into keys and are valid only while that JSON value lives.
  for (const auto& [time, key] : timed) ordered.push_back(key);
  return ordered;
}

}  // namespace skeleton::json_fields
