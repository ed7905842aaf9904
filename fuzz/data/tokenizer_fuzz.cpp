// Any bytes through the record-file tokenizer: no crash, no read past the end, and the events it reports nest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/simple_xml_parser.h"

namespace {

// Checks, event by event, that every end closes the innermost open element and that nothing follows an error.
class NestingCheck : public data::SimpleXMLParserDelegate {
 public:
  std::vector<std::string> open;
  bool failed = false;

  void parserDidStartElement(data::SimpleXMLParser& parser, std::string_view name,
                             const data::XMLAttributes* attributes) override {
    expect(!failed);
    open.emplace_back(name);
    if (attributes) {
      for (const auto& attribute : *attributes) expect(attribute.name.data() != nullptr);
    }
    parser.currentPosition();
  }
  void parserFoundCharacters(data::SimpleXMLParser&, std::string_view text) override {
    expect(!failed);
    expect(!text.empty() && text.front() != ' ' && text.front() != '\n' && text.back() != ' ' && text.back() != '\n');
  }
  void parserDidEndElement(data::SimpleXMLParser&, std::string_view name) override {
    expect(!failed);
    expect(!open.empty() && open.back() == name);
    open.pop_back();
  }
  void parserParseErrorOccurred(data::SimpleXMLParser&, const data::ParseError& error) override {
    expect(!error.description.empty());
    failed = true;
  }

 private:
  static void expect(bool condition) {
    if (!condition) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parser = data::SimpleXMLParser::withText(std::string(reinterpret_cast<const char*>(data), size));
  NestingCheck check;
  parser.setDelegate(&check);
  const bool ok = parser.parse();
  // A successful parse closed everything and reported no error; a failed one reported exactly why.
  if (ok && (!check.open.empty() || check.failed || parser.parserError())) std::abort();
  if (!ok && (!check.failed || !parser.parserError())) std::abort();
  return 0;
}
