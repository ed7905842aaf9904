/*
 * Writes and reads keyed archives in the JSON layout described below. KeyedArchiver keeps a stack
 * of open entry objects: each encode call writes into the innermost one, and encoding an object
 * pushes a fresh level, lets the object encode itself into it, then pops it and wraps it with its
 * class name. KeyedUnarchiver parses and checks the whole document first, then keeps a stack of
 * pointers into it the same way, so decode calls made from an object's maker read that object's
 * own entries. A process-wide registry links class names, types and makers for both directions.
 */
#include "archive/keyed_archive.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <unordered_map>

#include "os/log.h"

// Format note. An archive is one JSON document:
//   {"$archiver": "zorpa-keyed-archive", "$version": 1, "$top": <entries>}
// <entries> is a JSON object from key to entry, in the order the keys were written. An entry names its kind:
//   {"i32": <integer>}   {"bool": true|false}   {"obj": <object>}
// An <object> is one of
//   "text"                                   a string
//   {"$number": <unsigned integer>}          a number object
//   {"$date": <integer>}                     a date, nanoseconds since 1970-01-01 00:00 UTC
//   {"$array": [<object>...]}                a list
//   {"$dictionary": {"name": <object>...}}   a dictionary with string keys
//   {"$class": "Name", "$entries": <entries>}   an object of a registered class
// A null <object> stands for nothing.

namespace archive {
namespace {

using Json = nlohmann::ordered_json;

// Reading rejects any other $archiver value; $version is written but not checked when reading.
constexpr const char* kArchiverName = "zorpa-keyed-archive";
constexpr int kFormatVersion = 1;

// ---- class registry ----

struct RegisteredClass {
  // Compared against the type a decode call asks for.
  std::type_index type;
  keyed_archive_detail::Maker make;
};

// registerClass fills both maps under the mutex; a type registered under a second name keeps its
// first name for writing, while both names read back as that type.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, RegisteredClass> byName;
  std::unordered_map<std::type_index, std::string> nameByType;

  // Returns a copy, so the caller can use the name after the lock is released.
  std::optional<std::string> nameOf(const std::type_info& type) {
    std::lock_guard lock(mutex);
    auto it = nameByType.find(type);
    if (it == nameByType.end()) return std::nullopt;
    return it->second;
  }

  // Returns a copy of the entry, so the maker is called outside the lock.
  std::optional<RegisteredClass> find(const std::string& name) {
    std::lock_guard lock(mutex);
    auto it = byName.find(name);
    if (it == byName.end()) return std::nullopt;
    return it->second;
  }
};

Registry& registry() {
  // Created on first use and never freed, so it stays usable during static destruction.
  static Registry* const unique = new Registry();
  return *unique;
}

// Builds a one-member object such as {"i32": 5}.
Json entry(const char* kind, Json value) {
  Json result = Json::object();
  result[kind] = std::move(value);
  return result;
}

// Accepts signed or unsigned JSON integers only; a float gives nothing, and so does an unsigned
// value above the int64 maximum, e.g. 18446744073709551615.
std::optional<int64_t> integerOf(const Json& value) {
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

}  // namespace

namespace keyed_archive_detail {

// A repeated name is ignored: silently for the same type, with a logged error for another type,
// and the first registration stays in place.
void registerClass(const std::type_info& type, std::string className, Maker make) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto existing = r.byName.find(className);
  if (existing != r.byName.end()) {
    if (existing->second.type != std::type_index(type))
      os::logf("#Error: keyed archive: class name %s is already registered for another type", className.c_str());
    return;
  }
  r.nameByType.emplace(type, className);
  r.byName.emplace(std::move(className), RegisteredClass{type, std::move(make)});
}

}  // namespace keyed_archive_detail

// ---- KeyedArchiver ----

struct KeyedArchiver::State {
  // The entries of the objects being written, innermost last; the first is the archive's top level.
  std::vector<Json> open{Json::object()};
  bool finished = false;

  // The innermost object being written; encode calls always write here.
  Json& current() { return open.back(); }
  // A repeated key replaces the earlier value but keeps the key's first position in the ordered
  // JSON.
  void put(std::string_view key, Json value) { current()[std::string(key)] = std::move(value); }
};

KeyedArchiver::KeyedArchiver() : state_(std::make_unique<State>()) {}
KeyedArchiver::~KeyedArchiver() = default;

namespace {

// Writes one registered object; nothing when its class is unknown or the nesting runs away (a cycle).
std::optional<Json> objectValue(const Codable& object, std::vector<Json>& open, KeyedArchiver& coder) {
  // The class name comes from the registry lookup by this object's typeid.
  std::optional<std::string> name = registry().nameOf(typeid(object));
  if (!name) {
    os::logf("#Error: keyed archive: class %s is not registered; left out", typeid(object).name());
    return std::nullopt;
  }
  // open holds the top level plus one level per object being written, so at most kMaximumDepth
  // objects can be open at once; e.g. with a limit of 2, a top object and its child are written
  // but a grandchild is left out. Reading applies the same test.
  if (open.size() > static_cast<size_t>(KeyedUnarchiver::kMaximumDepth)) {
    os::logf("#Error: keyed archive: objects nested too deeply at %s; left out", name->c_str());
    return std::nullopt;
  }
  // encodeWithCoder writes through put into this new innermost level; moving it out before popping
  // keeps those entries.
  open.push_back(Json::object());
  object.encodeWithCoder(coder);
  Json entries = std::move(open.back());
  open.pop_back();
  Json value = Json::object();
  value["$class"] = *name;
  value["$entries"] = std::move(entries);
  return value;
}

}  // namespace

void KeyedArchiver::encodeInt32(int32_t value, std::string_view key) { state_->put(key, entry("i32", value)); }

void KeyedArchiver::encodeBool(bool value, std::string_view key) { state_->put(key, entry("bool", value)); }

void KeyedArchiver::encodeString(std::string_view value, std::string_view key) {
  state_->put(key, entry("obj", std::string(value)));
}

void KeyedArchiver::encodeUnsignedNumber(uint32_t value, std::string_view key) {
  state_->put(key, entry("obj", entry("$number", value)));
}

void KeyedArchiver::encodeDate(Date value, std::string_view key) {
  const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(value.time_since_epoch()).count();
  state_->put(key, entry("obj", entry("$date", nanoseconds)));
}

void KeyedArchiver::encodeObject(const Codable* object, std::string_view key) {
  // A null object writes no entry at all, so decoding the key later finds nothing, the same as a
  // JSON null.
  if (object == nullptr) return;
  if (std::optional<Json> value = objectValue(*object, state_->open, *this))
    state_->put(key, entry("obj", std::move(*value)));
}

void KeyedArchiver::encodeArrayOf(const std::vector<const Codable*>& items, std::string_view key) {
  Json list = Json::array();
  for (const Codable* item : items) {
    // Null items and objects that cannot be written are skipped, so the list read back may be
    // shorter and later items move to lower indices.
    if (item == nullptr) continue;
    if (std::optional<Json> value = objectValue(*item, state_->open, *this)) list.push_back(std::move(*value));
  }
  state_->put(key, entry("obj", entry("$array", std::move(list))));
}

void KeyedArchiver::encodeDictionaryOf(const std::vector<std::pair<std::string, const Codable*>>& items,
                                       std::string_view key) {
  Json dictionary = Json::object();
  for (const auto& [name, item] : items) {
    if (item == nullptr) continue;
    // A repeated name replaces the earlier value.
    if (std::optional<Json> value = objectValue(*item, state_->open, *this)) dictionary[name] = std::move(*value);
  }
  state_->put(key, entry("obj", entry("$dictionary", std::move(dictionary))));
}

std::string KeyedArchiver::finishEncoding() {
  Json document = Json::object();
  document["$archiver"] = kArchiverName;
  document["$version"] = kFormatVersion;
  // Moving the top level out and resetting it empties the archiver, so a second call returns an
  // archive with an empty $top.
  document["$top"] = std::move(state_->open.front());
  state_->open.front() = Json::object();
  // Text that is not valid UTF-8 is written with replacement characters rather than failing the whole save.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- KeyedUnarchiver ----

struct KeyedUnarchiver::State {
  Json document;
  // The entries of the objects being read, innermost last; the first is the archive's top level.
  std::vector<const Json*> open;
  std::vector<std::string> problems;

  // Looks only in the innermost open object; a key stored as another kind, e.g. {"bool": true}
  // asked for as "i32", gives null.
  const Json* entryFor(std::string_view key, const char* kind) const {
    const Json& entries = *open.back();
    auto it = entries.find(std::string(key));
    if (it == entries.end() || !it->is_object()) return nullptr;
    auto value = it->find(kind);
    return value == it->end() ? nullptr : &*value;
  }

  // The object of an "obj" entry, or null when there is none (a JSON null counts as none).
  const Json* objectFor(std::string_view key) const {
    // A JSON null is treated as absent, as the format note says.
    const Json* value = entryFor(key, "obj");
    return value == nullptr || value->is_null() ? nullptr : value;
  }
};

KeyedUnarchiver::KeyedUnarchiver(std::unique_ptr<State> state) : state_(std::move(state)) {}
KeyedUnarchiver::~KeyedUnarchiver() = default;

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::forReadingWithData(std::string_view bytes, std::string* why) {
  const auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  // The size is checked before parsing, so oversized input is never parsed at all.
  if (bytes.size() > kMaximumArchiveSize) return refuse(std::to_string(bytes.size()) + " bytes is too large");
  auto state = std::make_unique<State>();
  // Parsing with exceptions off turns malformed input into a discarded value instead of a throw.
  state->document = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (state->document.is_discarded()) return refuse("not a JSON document");
  const Json& document = state->document;
  auto archiver = document.is_object() ? document.find("$archiver") : document.end();
  auto top = document.is_object() ? document.find("$top") : document.end();
  if (archiver == document.end() || *archiver != kArchiverName || top == document.end() || !top->is_object())
    return refuse("not a keyed archive");
  // open points into document, which lives in the same State, so the pointers stay valid for the
  // unarchiver's whole life.
  state->open.push_back(&*top);
  return std::unique_ptr<KeyedUnarchiver>(new KeyedUnarchiver(std::move(state)));
}

bool KeyedUnarchiver::containsValue(std::string_view key) const {
  // True for any entry under the key, whatever its kind, including a null object.
  return state_->open.back()->contains(std::string(key));
}

int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const {
  const Json* value = state_->entryFor(key, "i32");
  if (value == nullptr) return 0;
  std::optional<int64_t> integer = integerOf(*value);
  // Out-of-range values such as 3000000000 read as 0, as do missing ones; only containsValue tells
  // these apart from a stored 0.
  if (!integer || *integer < std::numeric_limits<int32_t>::min() || *integer > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int32_t>(*integer);
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
  const Json* value = state_->entryFor(key, "bool");
  // Missing, wrongly kinded or non-boolean entries read as false.
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) const {
  const Json* value = state_->objectFor(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

uint32_t KeyedUnarchiver::decodeUnsignedNumber(std::string_view key) const {
  const Json* value = state_->objectFor(key);
  if (value == nullptr || !value->is_object()) return 0;
  auto number = value->find("$number");
  if (number == value->end()) return 0;
  std::optional<int64_t> integer = integerOf(*number);
  // Negative values or values above 4294967295 read as 0.
  if (!integer || *integer < 0 || *integer > std::numeric_limits<uint32_t>::max()) return 0;
  return static_cast<uint32_t>(*integer);
}

std::optional<Date> KeyedUnarchiver::decodeDate(std::string_view key) const {
  const Json* value = state_->objectFor(key);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  auto date = value->find("$date");
  if (date == value->end()) return std::nullopt;
  std::optional<int64_t> nanoseconds = integerOf(*date);
  if (!nanoseconds) return std::nullopt;
  // Converted to Date's own duration; duration_cast truncates toward zero when that duration is
  // coarser than nanoseconds.
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(*nanoseconds)));
}

namespace {

// Reads one registered object from its JSON value; nothing when it is not one, of the wrong class, or too deep.
std::shared_ptr<Codable> readObject(const Json& value, const std::type_info* wanted, std::vector<const Json*>& open,
                                    std::vector<std::string>& problems, KeyedUnarchiver& coder) {
  if (!value.is_object()) return nullptr;
  auto className = value.find("$class");
  auto entries = value.find("$entries");
  if (className == value.end() || !className->is_string() || entries == value.end() || !entries->is_object())
    return nullptr;
  const std::string name = className->get<std::string>();
  std::optional<RegisteredClass> registered = registry().find(name);
  if (!registered) {
    problems.push_back("an unknown class " + name);
    return nullptr;
  }
  // A null wanted accepts any registered class.
  if (wanted != nullptr && registered->type != std::type_index(*wanted)) {
    problems.push_back("class " + name + " where another class belongs");
    return nullptr;
  }
  if (open.size() > static_cast<size_t>(KeyedUnarchiver::kMaximumDepth)) {
    problems.push_back("objects nested too deeply at " + name);
    return nullptr;
  }
  open.push_back(&*entries);
  // Close pops the level even if make throws, so open stays balanced.
  struct Close {
    std::vector<const Json*>& open;
    ~Close() { open.pop_back(); }
  } close{open};
  // make reads its fields through coder, whose decode calls now see this object's entries.
  return registered->make(coder);
}

}  // namespace

// Problems accumulate across all decode calls and are never cleared.
const std::vector<std::string>& KeyedUnarchiver::problems() const { return state_->problems; }

// An absent key or a JSON null returns null without recording a problem.
std::shared_ptr<Codable> KeyedUnarchiver::decodeObjectOf(const std::type_info* wanted, std::string_view key) {
  const Json* value = state_->objectFor(key);
  if (value == nullptr) return nullptr;
  return readObject(*value, wanted, state_->open, state_->problems, *this);
}

std::optional<std::vector<std::shared_ptr<Codable>>> KeyedUnarchiver::decodeArrayOf(const std::type_info* wanted,
                                                                                    std::string_view key) {
  const Json* value = state_->objectFor(key);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  auto list = value->find("$array");
  if (list == value->end() || !list->is_array()) return std::nullopt;
  std::vector<std::shared_ptr<Codable>> items;
  for (const Json& element : *list) {
    // Unreadable elements are dropped; non-object elements are dropped without a recorded problem.
    if (std::shared_ptr<Codable> item = readObject(element, wanted, state_->open, state_->problems, *this))
      items.push_back(std::move(item));
  }
  return items;
}

std::optional<std::vector<std::pair<std::string, std::shared_ptr<Codable>>>> KeyedUnarchiver::decodeDictionaryOf(
    const std::type_info* wanted, std::string_view key) {
  const Json* value = state_->objectFor(key);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  auto dictionary = value->find("$dictionary");
  if (dictionary == value->end() || !dictionary->is_object()) return std::nullopt;
  std::vector<std::pair<std::string, std::shared_ptr<Codable>>> items;
  // Items come back in the document's key order, since the ordered JSON keeps the order it parsed.
  for (const auto& [name, element] : dictionary->items())
    if (std::shared_ptr<Codable> item = readObject(element, wanted, state_->open, state_->problems, *this))
      items.emplace_back(name, std::move(item));
  return items;
}

}  // namespace archive
