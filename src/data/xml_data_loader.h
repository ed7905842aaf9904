#pragma once
// Turns one file of the record format into records, with no per-file or per-type parsing code.
//
// Record format: the document element (any name) makes no record. Each of its children named by a record type
// makes one top-level record of that type, in document order. Inside a record element a property is an attribute
// or a child element holding the value as text, named by the property's tag (its name in lower case). Attributes
// are applied in document order when the element opens, before any child element; child elements when they close.
// A nested record is a child element named by the parent's tag for it. Booleans are "yes" or "true", numbers
// decimal, lists comma-separated.
//
// The loader learns each record type's properties from its table (record_registry.h) the first time an element of
// that type occurs, and keeps the rules in a tree of LoaderRule for the rest of the file.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "data/loader_rule.h"
#include "data/record_class.h"
#include "data/simple_xml_parser.h"

namespace data {

// The loader's result: the top-level records of each type, in document order. A type without records has no entry.
class LoadedRecords {
 public:
  bool contains(std::string_view typeName) const { return arrays_.find(typeName) != arrays_.end(); }
  // The records filed under the type name, when they are of class T; empty otherwise.
  template <class T>
  std::vector<std::shared_ptr<T>> records(std::string_view typeName) const {
    std::vector<std::shared_ptr<T>> typed;
    auto it = arrays_.find(typeName);
    if (it == arrays_.end() || it->second.recordClass->type() != std::type_index(typeid(T))) return typed;
    typed.reserve(it->second.records.size());
    for (const auto& record : it->second.records) typed.push_back(std::static_pointer_cast<T>(record));
    return typed;
  }

  void append(const RecordClass& recordClass, std::shared_ptr<void> record);

 private:
  struct Array {
    const RecordClass* recordClass;
    std::vector<std::shared_ptr<void>> records;
  };
  std::map<std::string, Array, std::less<>> arrays_;
};

// Something in a file that the loader passed over. Most of these are silent in the log by design; a data lint
// collects them through the loader's issue hook.
struct LoaderIssue {
  enum Kind {
    UnknownElement,    // an element without a rule (below a record: also logged)
    IgnoredAttribute,  // an attribute without a rule, on a property element, or naming a nested record
    IgnoredProperty,   // a tag the record knows but never sets
    IgnoredText,       // text outside a property element
    ConversionError,   // a value that did not convert cleanly (a number with junk, an unknown word, ...)
    ParseError,        // a read or syntax error of the file
  };
  Kind kind;
  std::string file;    // the file's name; empty for text in memory
  std::string record;  // type name of the innermost open record; empty when none
  std::string name;    // the element, attribute or tag
  std::string text;    // the value or text concerned, or the error's description
  SimpleXMLParser::Position position;

  std::string describe() const;
};

class XMLDataLoader : private SimpleXMLParserDelegate {
 public:
  using IssueHook = std::function<void(const LoaderIssue&)>;

  XMLDataLoader();
  ~XMLDataLoader() override;

  void setIssueHook(IssueHook hook) { issueHook_ = std::move(hook); }

  // Loads one file. Without a file, logs "#Error: No file found for menu data" and returns nothing. A read or
  // syntax error is logged as "In <path>:" then "Error on XML Parse: <description>" (a file that cannot be read:
  // "cannot read the file: <reason>") and passed out through parseError; the records built before it are returned
  // all the same. A loader is used for one file.
  std::optional<LoadedRecords> loadDataFromXML(const std::optional<std::filesystem::path>& fileURL,
                                               std::optional<ParseError>* parseError = nullptr);
  // The same over a parser already made (text in memory).
  LoadedRecords loadData(SimpleXMLParser& parser, std::optional<ParseError>* parseError = nullptr);

 private:
  struct OpenRecord {
    std::shared_ptr<void> record;
    const RecordClass* recordClass;
    int level;  // the element level at which it opened
  };

  void parserDidStartElement(SimpleXMLParser& parser, std::string_view elementName,
                             const XMLAttributes* attributes) override;
  void parserFoundCharacters(SimpleXMLParser& parser, std::string_view characters) override;
  void parserDidEndElement(SimpleXMLParser& parser, std::string_view elementName) override;
  void parserParseErrorOccurred(SimpleXMLParser& parser, const ParseError& error) override;

  // Builds the rules of a record type under `creator` (a top-level creator rule or a nested record's property rule).
  // Logs "In <path>:" or "In <path>, line <n>:" (from 1) before a parser line, whose text stays fixed; nothing for
  // text in memory.
  void logWhere(bool withLine) const;
  void setObjectRulesFor(const RecordClass& recordClass, LoaderRule& creator);
  void applyRule(const LoaderRule& rule, const XMLAttributes* attributes);
  void parseString(std::string_view text, const LoaderRule& rule);
  const LoaderRule& currentCreatorRule() const { return *ruleStack_.back(); }
  const OpenRecord* currentObject() const { return objectStack_.empty() ? nullptr : &objectStack_.back(); }
  void report(LoaderIssue::Kind kind, std::string_view name, std::string_view text);

  int parseLevel_ = 0;
  bool readString_ = false;
  std::string currentString_;
  LoadedRecords arrayDictionary_;
  std::vector<OpenRecord> objectStack_;
  std::vector<const LoaderRule*> ruleStack_;  // the root rule stays at the bottom
  LoaderRule rootCreatorRule_;
  SimpleXMLParser* parser_ = nullptr;
  std::string file_;
  std::string path_;  // the whole path, named in log lines; empty for text in memory
  IssueHook issueHook_;
};

}  // namespace data
