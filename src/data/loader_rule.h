#pragma once
// One node of the record loader's rule tree, and the text conversions of record properties.
//
// A creator rule makes records of one type and holds the rules of that type's properties, by tag; a property rule
// reads an element's text (or an attribute's value) and sets it through the record's property table. A property
// that holds a nested record is itself a creator rule for the nested type.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class RecordClass;
struct RecordProperty;

class LoaderRule {
 public:
  // A number read from text, and whether the whole text was exactly that number.
  template <class Number>
  struct Converted {
    Number value{};
    bool clean = false;
  };

  std::string tagName;
  bool readContent = false;                         // the element's text is collected and converted
  const RecordClass* createdObjectClass = nullptr;  // the rule creates records of this type
  bool rootLevelObject = false;                     // a top-level record of the file
  const RecordProperty* property = nullptr;         // the record property this rule sets

  // The rule filed under a tag, or null.
  const LoaderRule* rule(std::string_view tag) const;
  LoaderRule& addRule(const std::string& tag);

  // True when the text contains "yes" or, failing that, "true" (case-sensitive). Text with none of "yes", "true",
  // "no" and "false" gives false and logs "#Error: No boolean value found for name: <text>".
  static bool boolFromString(std::string_view text);
  // The pieces between commas, not trimmed; an empty text gives one empty piece.
  static std::vector<std::string> arrayFromString(std::string_view text);
  // The longest decimal prefix after leading white space: sign and digits; a point and an exponent for floats.
  // No prefix gives 0; an integer beyond the type's range gives the nearest limit. Independent of the locale.
  static Converted<int> intFromString(std::string_view text);
  static Converted<float> floatFromString(std::string_view text);

 private:
  std::map<std::string, std::unique_ptr<LoaderRule>, std::less<>> propertyRules_;
};

}  // namespace data
