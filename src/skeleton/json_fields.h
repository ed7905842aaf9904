#pragma once
// Internal to the reader: typed, defaulted access to the fields of a skeleton file. A field of the wrong type,
// and every other reason to give up on a file, is thrown as a ReadError and becomes the reader's error text.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "skeleton/color.h"
#include "skeleton/curve.h"

namespace skeleton::json_fields {

using Json = nlohmann::json;

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A file whose structure is wrong: "Invalid skeleton file: <detail>".
ReadError invalid(const std::string& detail);

// The member, or nothing when absent or null. Throws when the value is not an object.
const Json* member(const Json& object, const char* key);
// The member when it is an object (or nothing when absent); throws for any other type.
const Json* objectMember(const Json& object, const char* key);
// The member when it is an array (or nothing when absent); throws for any other type.
const Json* arrayMember(const Json& object, const char* key);

float number(const Json& object, const char* key, float fallback);
int integer(const Json& object, const char* key, int fallback);
bool flag(const Json& object, const char* key, bool fallback);
std::string text(const Json& object, const char* key, const std::string& fallback);
// "rrggbbaa" or "rrggbb" in hexadecimal.
Color color(const Json& object, const char* key);
// A key's "curve": absent (linear), "stepped", "linear", [cx1, cy1, cx2, cy2], or cx1 with "c2", "c3", "c4".
Curve curve(const Json& key);
// The array's keys in time order ("time", default 0); equal times keep their file order.
std::vector<const Json*> keysInTimeOrder(const Json& keys);
float keyTime(const Json& key);

}  // namespace skeleton::json_fields
