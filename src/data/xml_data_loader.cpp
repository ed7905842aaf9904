/*
 * Turns the parser's events into records, with XMLDataLoader acting as the delegate. A tree of
 * LoaderRule nodes decides what each element means; a class's rules are built from its property
 * list the first time an element of that class appears at the second level. A record element
 * creates a record and pushes it, with its rule, onto parallel stacks. A property element collects
 * its text and converts it into the innermost open record when it ends. Root-level records go into
 * LoadedRecords by class name, nested ones are adopted by their parent, and each skipped element,
 * attribute or text is reported to the issue hook.
 */
#include "data/xml_data_loader.h"

#include "data/record_registry.h"
#include "os/log.h"

namespace data {

void LoadedRecords::append(const RecordClass& recordClass, std::shared_ptr<void> record) {
  auto it = arrays_.find(recordClass.name());
  // There is one array per class name, created with its class on the class's first record; later
  // records of that class append in document order.
  if (it == arrays_.end()) it = arrays_.emplace(recordClass.name(), Array{&recordClass, {}}).first;
  it->second.records.push_back(std::move(record));
}

std::string LoaderIssue::describe() const {
  // The array is indexed by the kind's numeric value, so these names follow the order of
  // LoaderIssue::Kind.
  static constexpr const char* kKinds[] = {"unknown element", "ignored attribute", "ignored property",
                                           "ignored text",    "conversion error",  "parse error"};
  std::string line =
      (file.empty() ? "line " : file + ":") + std::to_string(position.line + 1) + ": " + kKinds[kind] + " " + name;
  if (!record.empty()) line += " in " + record;
  if (!text.empty()) line += ": \"" + text + "\"";
  return line;
}

XMLDataLoader::XMLDataLoader() {
  rootCreatorRule_.tagName = "root";
  // The root rule stays at the bottom of ruleStack_, because rules are pushed and popped only
  // together with records.
  ruleStack_.push_back(&rootCreatorRule_);
}

XMLDataLoader::~XMLDataLoader() = default;

std::optional<LoadedRecords> XMLDataLoader::loadDataFromXML(const std::optional<std::filesystem::path>& fileURL,
                                                            std::optional<ParseError>* parseError) {
  if (!fileURL) {
    os::log("#Error: No file found for menu data");
    return std::nullopt;
  }
  file_ = fileURL->filename().string();
  path_ = fileURL->string();
  SimpleXMLParser parser(*fileURL);
  return loadData(parser, parseError);
}

LoadedRecords XMLDataLoader::loadData(SimpleXMLParser& parser, std::optional<ParseError>* parseError) {
  parseLevel_ = 0;
  readString_ = false;
  parser_ = &parser;
  parser.setDelegate(this);
  // The result of parse() is not checked here; any error reaches the caller through parseError.
  parser.parse();
  // Both are cleared, so report() and logWhere() take no parser position outside a load.
  parser.setDelegate(nullptr);
  parser_ = nullptr;
  if (parseError) *parseError = parser.parserError();
  return std::move(arrayDictionary_);
}

void XMLDataLoader::report(LoaderIssue::Kind kind, std::string_view name, std::string_view text) {
  if (!issueHook_) return;
  const OpenRecord* open = currentObject();
  issueHook_(LoaderIssue{kind, file_, open ? open->recordClass->name() : std::string(), std::string(name),
                         std::string(text), parser_ ? parser_->currentPosition() : SimpleXMLParser::Position{}});
}

void XMLDataLoader::logWhere(bool withLine) const {
  if (path_.empty()) return;
  if (!withLine || !parser_) return os::logf("In %s:", path_.c_str());
  os::logf("In %s, line %d:", path_.c_str(), parser_->currentPosition().line + 1);
}

void XMLDataLoader::setObjectRulesFor(const RecordClass& recordClass, LoaderRule& creator) {
  creator.createdObjectClass = &recordClass;
  creator.readContent = false;
  // Each property gets a child rule keyed by its tag; a record-valued property recurses, so its
  // own properties become grandchildren.
  for (const RecordProperty& property : recordClass.properties()) {
    LoaderRule& rule = creator.addRule(property.tag);
    rule.property = &property;
    switch (property.kind) {
      case PropertyKind::Record:
        setObjectRulesFor(*property.nestedClass, rule);
        break;
      // An ignored property keeps a rule with neither content nor class, so applyRule reports it
      // as an ignored property and not as an unknown element.
      case PropertyKind::Ignored:
        break;
      default:
        rule.readContent = true;
        break;
    }
  }
}

void XMLDataLoader::parserDidStartElement(SimpleXMLParser&, std::string_view elementName,
                                          const XMLAttributes* attributes) {
  ++parseLevel_;
  const LoaderRule* rule = currentCreatorRule().rule(elementName);
  // Level 1 is the document element and needs no rule. At level 2, outside any record, an
  // unmatched tag may name a record class; its rule is built once here, and rule() finds it for
  // later elements of that name.
  if (!rule && parseLevel_ == 2 && !currentObject()) {
    const RecordClass* recordClass = recordClassNamed(elementName);
    if (!recordClass) {
      report(LoaderIssue::UnknownElement, elementName, {});
      return;
    }
    LoaderRule& creator = rootCreatorRule_.addRule(recordClass->name());
    creator.rootLevelObject = true;
    setObjectRulesFor(*recordClass, creator);
    rule = &creator;
  }
  if (!rule) {
    // An unmatched element at level 1 passes silently; deeper ones are logged and reported.
    if (parseLevel_ >= 2) {
      const OpenRecord* open = currentObject();
      logWhere(true);
      os::logf("#XML parser: No rule for tag %.*s within object %s", static_cast<int>(elementName.size()),
               elementName.data(), open ? open->recordClass->name().c_str() : "(null)");
      report(LoaderIssue::UnknownElement, elementName, {});
    }
    return;
  }
  applyRule(*rule, attributes);
}

void XMLDataLoader::applyRule(const LoaderRule& rule, const XMLAttributes* attributes) {
  if (rule.readContent) {
    // Text events are collected until this element ends. Attributes on a text property have
    // nowhere to go, so each one is reported.
    readString_ = true;
    currentString_.clear();
    if (attributes) {
      for (const auto& attribute : *attributes) report(LoaderIssue::IgnoredAttribute, attribute.name, attribute.value);
    }
    return;
  }
  if (!rule.createdObjectClass) {
    report(LoaderIssue::IgnoredProperty, rule.tagName, {});
    return;
  }

  std::shared_ptr<void> record = rule.createdObjectClass->create();
  if (rule.rootLevelObject) {
    arrayDictionary_.append(*rule.createdObjectClass, record);
  } else if (const OpenRecord* parent = currentObject(); parent && rule.property) {
    rule.property->adopt(parent->record.get(), record);
  }
  // The level lets parserDidEndElement close the record only at its own end tag.
  objectStack_.push_back(OpenRecord{std::move(record), rule.createdObjectClass, parseLevel_});
  ruleStack_.push_back(&rule);

  if (!attributes) return;
  for (const auto& attribute : *attributes) {
    const LoaderRule* property = rule.rule(attribute.name);
    // An attribute naming a text property sets it at once, so a field may be given either as an
    // attribute or as a child element.
    if (property && property->readContent) {
      parseString(attribute.value, *property);
    } else if (property && !property->createdObjectClass) {
      report(LoaderIssue::IgnoredProperty, attribute.name, attribute.value);
    } else {
      report(LoaderIssue::IgnoredAttribute, attribute.name, attribute.value);
    }
  }
}

void XMLDataLoader::parseString(std::string_view text, const LoaderRule& rule) {
  const OpenRecord* open = currentObject();
  if (!open || !rule.readContent) return;
  if (!rule.property->setFromText(open->record.get(), text)) report(LoaderIssue::ConversionError, rule.tagName, text);
}

void XMLDataLoader::parserFoundCharacters(SimpleXMLParser&, std::string_view characters) {
  if (readString_) {
    // Pieces are joined with nothing between them. The parser sends each line trimmed, so "a" and
    // "b" on two lines become "ab".
    currentString_ += characters;
  } else {
    report(LoaderIssue::IgnoredText, {}, characters);
  }
}

void XMLDataLoader::parserDidEndElement(SimpleXMLParser&, std::string_view elementName) {
  if (readString_) {
    // The property rule is looked up again by the ending name, under the creator rule that is
    // still on top.
    if (const LoaderRule* rule = currentCreatorRule().rule(elementName)) parseString(currentString_, *rule);
    readString_ = false;
  }
  // Only the end tag of the open record itself closes it: a stray element of the same name inside the record, or
  // one named like the root rule, leaves the stacks alone.
  const OpenRecord* open = currentObject();
  if (open && open->level == parseLevel_ && elementName == currentCreatorRule().tagName) {
    objectStack_.pop_back();
    ruleStack_.pop_back();
  }
  --parseLevel_;
}

void XMLDataLoader::parserParseErrorOccurred(SimpleXMLParser&, const ParseError& error) {
  logWhere(false);
  os::logf("Error on XML Parse: %s", error.description.c_str());
  // Parse errors are both logged and passed to the issue hook.
  report(LoaderIssue::ParseError, {}, error.description);
}

}  // namespace data
