#pragma once
// A record type of the game data as the record loader sees it: its name, how to make one with its defaults, and
// the table of its settable properties. The table is our stand-in for finding a record's set operations by name:
// each entry gives the property's tag (its name in lower case) and how the tag's text becomes the value.
//
//   RecordClass::make<Rank>("Rank", [](PropertyTable<Rank>& t) {
//     t.integer("combolength", &Rank::comboLength).text("name", &Rank::name);
//   });
//
// A member is either a field, assigned directly, or a set operation taking the converted value.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/loader_rule.h"

namespace data {

enum class PropertyKind {
  Word,  // the record's own word conversion ("FromString")
  Bool,
  Int,
  Float,
  Text,
  List,     // comma-separated
  Record,   // a nested record, given as a child element
  Ignored,  // a known tag whose value is never set
};

struct RecordProperty {
  std::string tag;
  PropertyKind kind = PropertyKind::Ignored;
  // Word, Bool, Int, Float, Text and List: converts the text and sets the value on the record. False when the text
  // did not convert cleanly (the value is set all the same).
  std::function<bool(void* record, std::string_view text)> setFromText;
  // Record: the nested type, and the set operation that takes a new nested record.
  const class RecordClass* nestedClass = nullptr;
  std::function<void(void* record, std::shared_ptr<void> nested)> adopt;
};

class RecordClass {
 public:
  template <class T, class Build>
  static RecordClass make(std::string name, Build build);

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  // A new record with its defaults.
  std::shared_ptr<void> create() const { return create_(); }
  const std::vector<RecordProperty>& properties() const { return properties_; }

 private:
  RecordClass(std::string name, std::type_index type, std::shared_ptr<void> (*create)())
      : name_(std::move(name)), type_(type), create_(create) {}

  std::string name_;
  std::type_index type_;
  std::shared_ptr<void> (*create_)();
  std::vector<RecordProperty> properties_;
};

namespace record_class_detail {

template <class T, class Field, class Value>
void assign(T& record, Field T::*field, Value&& value) {
  record.*field = std::forward<Value>(value);
}

template <class T, class Argument, class Value>
void assign(T& record, void (T::*setter)(Argument), Value&& value) {
  (record.*setter)(std::forward<Value>(value));
}

bool isTrimmed(std::string_view text);

}  // namespace record_class_detail

template <class T>
class PropertyTable {
 public:
  explicit PropertyTable(std::vector<RecordProperty>& properties) : properties_(properties) {}

  template <class Member>
  PropertyTable& text(std::string tag, Member member) {
    return add(std::move(tag), PropertyKind::Text, [member](T& record, std::string_view text) {
      record_class_detail::assign(record, member, std::string(text));
      return true;
    });
  }

  template <class Member>
  PropertyTable& integer(std::string tag, Member member) {
    return add(std::move(tag), PropertyKind::Int, [member](T& record, std::string_view text) {
      auto number = LoaderRule::intFromString(text);
      record_class_detail::assign(record, member, number.value);
      return number.clean;
    });
  }

  template <class Member>
  PropertyTable& decimal(std::string tag, Member member) {
    return add(std::move(tag), PropertyKind::Float, [member](T& record, std::string_view text) {
      auto number = LoaderRule::floatFromString(text);
      record_class_detail::assign(record, member, number.value);
      return number.clean;
    });
  }

  // Clean only for exactly "yes", "true", "no" or "false".
  template <class Member>
  PropertyTable& flag(std::string tag, Member member) {
    return add(std::move(tag), PropertyKind::Bool, [member](T& record, std::string_view text) {
      record_class_detail::assign(record, member, LoaderRule::boolFromString(text));
      return text == "yes" || text == "true" || text == "no" || text == "false";
    });
  }

  // Clean when no piece has blanks around it.
  template <class Member>
  PropertyTable& list(std::string tag, Member member) {
    return add(std::move(tag), PropertyKind::List, [member](T& record, std::string_view text) {
      auto pieces = LoaderRule::arrayFromString(text);
      bool clean = true;
      for (const auto& piece : pieces) clean = clean && record_class_detail::isTrimmed(piece);
      record_class_detail::assign(record, member, std::move(pieces));
      return clean;
    });
  }

  // A word turned into a value by the record's own conversion; a word that converts to 0 is no known word.
  template <class Member, class Conversion>
  PropertyTable& word(std::string tag, Member member, Conversion fromString) {
    return add(std::move(tag), PropertyKind::Word, [member, fromString](T& record, std::string_view text) {
      auto value = fromString(text);
      record_class_detail::assign(record, member, value);
      return static_cast<int>(value) != 0;
    });
  }

  // A nested record: each child element named by the tag hands a new Nested, still empty, to the set operation.
  template <class Nested>
  PropertyTable& record(std::string tag, const RecordClass& nested, void (T::*setter)(std::shared_ptr<Nested>)) {
    RecordProperty property;
    property.tag = std::move(tag);
    property.kind = PropertyKind::Record;
    property.nestedClass = &nested;
    property.adopt = [setter](void* record, std::shared_ptr<void> child) {
      (static_cast<T*>(record)->*setter)(std::static_pointer_cast<Nested>(std::move(child)));
    };
    properties_.push_back(std::move(property));
    return *this;
  }

  // A tag the record answers to but whose value is never set.
  PropertyTable& ignored(std::string tag) {
    RecordProperty property;
    property.tag = std::move(tag);
    properties_.push_back(std::move(property));
    return *this;
  }

 private:
  template <class Set>
  PropertyTable& add(std::string tag, PropertyKind kind, Set set) {
    RecordProperty property;
    property.tag = std::move(tag);
    property.kind = kind;
    property.setFromText = [set](void* record, std::string_view text) { return set(*static_cast<T*>(record), text); };
    properties_.push_back(std::move(property));
    return *this;
  }

  std::vector<RecordProperty>& properties_;
};

template <class T, class Build>
RecordClass RecordClass::make(std::string name, Build build) {
  RecordClass recordClass(std::move(name), typeid(T), []() -> std::shared_ptr<void> { return std::make_shared<T>(); });
  PropertyTable<T> table(recordClass.properties_);
  build(table);
  return recordClass;
}

}  // namespace data
