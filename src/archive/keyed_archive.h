#pragma once
// Keyed archives: an object writes itself as named entries and is read back by key, so fields can be added or
// dropped without breaking older archives. Each archived object carries its class name; reading makes only
// classes registered by name, through the class's own `initWithCoder`.
//
// Entry kinds, and what a missing or wrong-typed entry reads as:
//   32-bit integer -> 0     boolean -> false     object -> nothing
// Objects are strings, unsigned numbers, dates, arrays, string-keyed dictionaries and objects of registered classes.
//
//   class ScoreItem : public archive::Codable {
//    public:
//     void encodeWithCoder(archive::KeyedArchiver& coder) const override {
//       coder.encodeInt32(score, "s");
//       coder.encodeDate(date, "d");
//     }
//     static std::shared_ptr<ScoreItem> initWithCoder(archive::KeyedUnarchiver& coder);
//   };
//   archive::registerArchivedClass<ScoreItem>("ScoreItem");
//
// Byte form: one JSON document (format note in keyed_archive.cpp).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace archive {

class KeyedArchiver;
class KeyedUnarchiver;

// Dates are kept to the nanosecond, so a date read back equals the one written.
using Date = std::chrono::system_clock::time_point;

// The base of every class whose objects can be archived.
class Codable {
 public:
  virtual ~Codable() = default;
  virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

// Registers T under its archived class name. T derives from Codable and has
//   static std::shared_ptr<T> initWithCoder(KeyedUnarchiver&);
// which may answer an existing object instead of a new one, or nothing. Registering the same pair again is harmless.
template <class T>
void registerArchivedClass(std::string className);

class KeyedArchiver {
 public:
  KeyedArchiver();
  ~KeyedArchiver();
  KeyedArchiver(const KeyedArchiver&) = delete;
  KeyedArchiver& operator=(const KeyedArchiver&) = delete;

  void encodeInt32(int32_t value, std::string_view key);
  void encodeBool(bool value, std::string_view key);
  void encodeString(std::string_view value, std::string_view key);
  void encodeUnsignedNumber(uint32_t value, std::string_view key);  // a number object, not an integer entry
  void encodeDate(Date value, std::string_view key);
  // An object of a registered class; nothing (null) writes no entry. An unregistered class is logged, not written.
  void encodeObject(const Codable* object, std::string_view key);
  template <class T>
  void encodeObject(const std::shared_ptr<T>& object, std::string_view key) {
    encodeObject(static_cast<const Codable*>(object.get()), key);
  }
  // Lists and dictionaries of registered objects; null elements are left out.
  template <class T>
  void encodeArray(const std::vector<std::shared_ptr<T>>& items, std::string_view key);
  template <class T, class Compare>
  void encodeDictionary(const std::map<std::string, std::shared_ptr<T>, Compare>& items, std::string_view key);

  // The archive's bytes; call once, after the last entry.
  std::string finishEncoding();

 private:
  void encodeArrayOf(const std::vector<const Codable*>& items, std::string_view key);
  void encodeDictionaryOf(const std::vector<std::pair<std::string, const Codable*>>& items, std::string_view key);
  struct State;
  std::unique_ptr<State> state_;
};

class KeyedUnarchiver {
 public:
  // Bytes larger than this are refused unread; a profile is a few kilobytes.
  static constexpr size_t kMaximumArchiveSize = 8u << 20;
  // Objects nested deeper than this read as nothing.
  static constexpr int kMaximumDepth = 32;

  // Nothing when the bytes are not a keyed archive; `why`, when given, then says what is wrong with them. Nothing is
  // logged: the reader of the file knows its name and what it does about it.
  static std::unique_ptr<KeyedUnarchiver> forReadingWithData(std::string_view bytes, std::string* why = nullptr);
  ~KeyedUnarchiver();
  KeyedUnarchiver(const KeyedUnarchiver&) = delete;
  KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

  bool containsValue(std::string_view key) const;
  int32_t decodeInt32(std::string_view key) const;
  bool decodeBool(std::string_view key) const;
  std::optional<std::string> decodeString(std::string_view key) const;
  uint32_t decodeUnsignedNumber(std::string_view key) const;
  std::optional<Date> decodeDate(std::string_view key) const;
  // An object of class T (or of any registered class when T is Codable); nothing when absent, of another class,
  // or when its class's initWithCoder answers nothing.
  template <class T>
  std::shared_ptr<T> decodeObject(std::string_view key);
  // Elements that are not objects of class T are left out; nothing when the entry is not a list.
  template <class T>
  std::optional<std::vector<std::shared_ptr<T>>> decodeArray(std::string_view key);
  template <class T>
  std::optional<std::map<std::string, std::shared_ptr<T>, std::less<>>> decodeDictionary(std::string_view key);
  // What decoding has left out so far, in order: objects of unknown classes, of a class out of place, nested too
  // deeply.
  const std::vector<std::string>& problems() const;

 private:
  struct State;
  explicit KeyedUnarchiver(std::unique_ptr<State> state);
  // `wanted` null accepts any registered class.
  std::shared_ptr<Codable> decodeObjectOf(const std::type_info* wanted, std::string_view key);
  std::optional<std::vector<std::shared_ptr<Codable>>> decodeArrayOf(const std::type_info* wanted,
                                                                     std::string_view key);
  std::optional<std::vector<std::pair<std::string, std::shared_ptr<Codable>>>> decodeDictionaryOf(
      const std::type_info* wanted, std::string_view key);
  std::unique_ptr<State> state_;
};

// ---- templates ------------------------------------------------------------------------------------------------

namespace keyed_archive_detail {
using Maker = std::function<std::shared_ptr<Codable>(KeyedUnarchiver&)>;
void registerClass(const std::type_info& type, std::string className, Maker make);
template <class T>
const std::type_info* wantedType() {
  return std::is_same_v<T, Codable> ? nullptr : &typeid(T);
}
}  // namespace keyed_archive_detail

template <class T>
void registerArchivedClass(std::string className) {
  static_assert(std::is_base_of_v<Codable, T>, "archived classes derive from archive::Codable");
  keyed_archive_detail::registerClass(
      typeid(T), std::move(className),
      [](KeyedUnarchiver& coder) -> std::shared_ptr<Codable> { return T::initWithCoder(coder); });
}

template <class T>
void KeyedArchiver::encodeArray(const std::vector<std::shared_ptr<T>>& items, std::string_view key) {
  std::vector<const Codable*> objects;
  objects.reserve(items.size());
  for (const auto& item : items) objects.push_back(item.get());
  encodeArrayOf(objects, key);
}

template <class T, class Compare>
void KeyedArchiver::encodeDictionary(const std::map<std::string, std::shared_ptr<T>, Compare>& items,
                                     std::string_view key) {
  std::vector<std::pair<std::string, const Codable*>> objects;
  objects.reserve(items.size());
  for (const auto& [name, item] : items) objects.emplace_back(name, item.get());
  encodeDictionaryOf(objects, key);
}

template <class T>
std::shared_ptr<T> KeyedUnarchiver::decodeObject(std::string_view key) {
  return std::static_pointer_cast<T>(decodeObjectOf(keyed_archive_detail::wantedType<T>(), key));
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> KeyedUnarchiver::decodeArray(std::string_view key) {
  auto objects = decodeArrayOf(keyed_archive_detail::wantedType<T>(), key);
  if (!objects) return std::nullopt;
  std::vector<std::shared_ptr<T>> items;
  items.reserve(objects->size());
  for (auto& object : *objects) items.push_back(std::static_pointer_cast<T>(std::move(object)));
  return items;
}

template <class T>
std::optional<std::map<std::string, std::shared_ptr<T>, std::less<>>> KeyedUnarchiver::decodeDictionary(
    std::string_view key) {
  auto objects = decodeDictionaryOf(keyed_archive_detail::wantedType<T>(), key);
  if (!objects) return std::nullopt;
  std::map<std::string, std::shared_ptr<T>, std::less<>> items;
  for (auto& [name, object] : *objects) items.emplace(std::move(name), std::static_pointer_cast<T>(std::move(object)));
  return items;
}

}  // namespace archive
