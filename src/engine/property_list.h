#pragma once
// XML property lists (<plist version="1.0"><dict><key>..</key><string>..</string>...</dict></plist>), read with
// expat into a small value tree. Dates and data stay text; numbers parse independently of the locale.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class PlistValue {
 public:
  using Dictionary = std::map<std::string, PlistValue>;
  using Array = std::vector<PlistValue>;

  PlistValue() = default;
  explicit PlistValue(std::string text) : value_(std::move(text)) {}
  explicit PlistValue(int64_t number) : value_(number) {}
  explicit PlistValue(double number) : value_(number) {}
  explicit PlistValue(bool flag) : value_(flag) {}
  explicit PlistValue(Dictionary dictionary) : value_(std::move(dictionary)) {}
  explicit PlistValue(Array array) : value_(std::move(array)) {}

  const std::string* asString() const { return std::get_if<std::string>(&value_); }
  const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
  const Array* asArray() const { return std::get_if<Array>(&value_); }
  std::optional<bool> asBool() const;
  // Integers and reals, and strings that hold a number.
  std::optional<double> asNumber() const;

  // The entry of a dictionary, or null for a missing key or a value that is not a dictionary.
  const PlistValue* find(const std::string& key) const;

 private:
  std::variant<std::monostate, std::string, int64_t, double, bool, Dictionary, Array> value_;
};

// The root value of the list, or nothing with `error` set (parse error with its line, or unknown structure).
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error);

// The geometry strings of frame lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; nothing when malformed.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace engine
