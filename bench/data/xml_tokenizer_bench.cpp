// The record-file tokenizer against expat on the same documents: the shipped record files and a generated 5 MB file
// in the record format. Throughput is the bytes per second of the input (benchmark's "bytes_per_second").
//
// Expat reads standard XML, so its copy of each document has the tokenizer's own comments "<-- -->" written as
// "<!-- -->" (one byte longer each); everything else is the same bytes.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/simple_xml_parser.h"
#include "data/xml_data_loader.h"
#include "os/files.h"

namespace {

// Counts events, touching every name, value and text the way a real consumer would.
class CountingDelegate : public data::SimpleXMLParserDelegate {
 public:
  // Tallies for the start, text and end callbacks: events counts calls, and bytes sums every name,
  // attribute name and value and text length, read so the tokenizer's output is really consumed.
  size_t events = 0;
  size_t bytes = 0;

  void parserDidStartElement(data::SimpleXMLParser&, std::string_view name,
                             const data::XMLAttributes* attributes) override {
    ++events;
    bytes += name.size();
    // A null attribute list counts only the element's name.
    if (!attributes) return;
    for (const auto& attribute : *attributes) bytes += attribute.name.size() + attribute.value.size();
  }
  void parserFoundCharacters(data::SimpleXMLParser&, std::string_view text) override {
    ++events;
    bytes += text.size();
  }
  void parserDidEndElement(data::SimpleXMLParser&, std::string_view name) override {
    ++events;
    bytes += name.size();
  }
  // Errors are only printed here; BM_Tokenizer's skip depends on parse() returning false.
  void parserParseErrorOccurred(data::SimpleXMLParser&, const data::ParseError& error) override {
    std::fprintf(stderr, "tokenizer: %s\n", error.description.c_str());
  }
};

// The same two tallies as CountingDelegate, filled by the expat callbacks through the parser's
// user data.
struct ExpatCounts {
  size_t events = 0;
  size_t bytes = 0;
};

void expatStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* counts = static_cast<ExpatCounts*>(data);
  ++counts->events;
  counts->bytes += std::char_traits<char>::length(name);
  // Expat passes attributes as one null-terminated array of alternating names and values, so the
  // loop sums both without pairing them.
  for (const XML_Char** a = attributes; *a; ++a) counts->bytes += std::char_traits<char>::length(*a);
}
void expatEnd(void* data, const XML_Char* name) {
  auto* counts = static_cast<ExpatCounts*>(data);
  ++counts->events;
  counts->bytes += std::char_traits<char>::length(name);
}
// Expat's text is not null-terminated and comes with its length; one run of text may arrive in
// several calls, so events can differ from the tokenizer's count.
void expatText(void* data, const XML_Char*, int length) {
  auto* counts = static_cast<ExpatCounts*>(data);
  ++counts->events;
  counts->bytes += static_cast<size_t>(length);
}

std::string asStandardXml(std::string text) {
  // Inserts "!" after the "<" of each "<--", and resumes the search at at + 4, just past the now
  // four-byte "<!--", so the same comment is never matched twice; for example "a<--b" finds at =
  // 1, becomes "a<!--b", and the next search starts at 5.
  for (size_t at = text.find("<--"); at != std::string::npos; at = text.find("<--", at + 4)) text.insert(at + 1, "!");
  return text;
}

// A record-format document of about `size` bytes: trap kinds with trackers, sequences with shots, tips.
std::string generatedRecords(size_t size) {
  // The loop checks the size only before each block, so the result overshoots `size` by up to one
  // block plus the closing tag.
  std::string text = "<data>\n<-- generated for the tokenizer benchmark -->\n";
  // Each pass appends one TrapType, one TrapSequence of four traps and one NinjaTip; difficulty
  // cycles through 0 to 11.
  for (int i = 0; text.size() < size; ++i) {
    const std::string n = std::to_string(i);
    text += "<TrapType name=\"Kind" + n + "\" image=\"kind" + n +
            "\" audio=\"metal\" speedx=\"140.5\" speedxvariance=\"30\" rotspeed=\"540\" difficulty=\"" +
            std::to_string(i % 12) + "\" directionalrotation=\"yes\" chance=\"0.8\">\n";
    text += "<achievementtrack achievementid=\"zorpa_" + n + "\" amount=\"1\" />\n";
    text += "<followparticle>trail_spark</followparticle>\n</TrapType>\n";
    text +=
        "<TrapSequence name=\"wave" + n + "\" area=\"0-300\" difficulty=\"3\" mintime=\"20\" waitforclear=\"yes\">\n";
    for (int shot = 0; shot < 4; ++shot) {
      // Shots get times "0.0" to "0.3" and y 0, 40, 80 and 120.
      text += "<trap time=\"0." + std::to_string(shot) + "\" direction=\"left\" y=\"" + std::to_string(40 * shot) +
              "\" type=\"Kind" + n + "\" />\n";
    }
    text +=
        "</TrapSequence>\n<NinjaTip>\n<text>Hold to float, release to fall; deflect everything you face.</text>\n"
        "</NinjaTip>\n";
  }
  return text + "</data>\n";
}

// A missing or unreadable file gives an empty string, which each benchmark reports as "document
// missing".
std::string shipped(const char* file) {
  auto text = os::readFile(std::filesystem::path(ZORPA_BUNDLE_DIR) / "XML" / file);
  return text ? *text : std::string();
}

// Built once on first use and shared by all three benchmarks; the index matches kNames and
// DenseRange(0, 3), and 5u << 20 is 5,242,880 bytes.
const std::string& document(int which) {
  static const std::string documents[] = {shipped("data.xml"), shipped("achievements.xml"), shipped("audioeffects.xml"),
                                          generatedRecords(5u << 20)};
  return documents[which];
}
const char* const kNames[] = {"data.xml", "achievements.xml", "audioeffects.xml", "generated 5 MB"};

void BM_Tokenizer(benchmark::State& state) {
  const std::string& text = document(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("document missing");
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    // The parser and delegate are made anew in each iteration, so their setup is timed along with
    // the parse.
    auto parser = data::SimpleXMLParser::withText(text);
    CountingDelegate delegate;
    parser.setDelegate(&delegate);
    if (!parser.parse()) return state.SkipWithError("tokenizer failed");
    benchmark::DoNotOptimize(delegate.bytes);
  }
  // Bytes are those of the tokenizer's text; BM_Expat reports its own converted, slightly longer
  // copy.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Expat(benchmark::State& state) {
  // The conversion runs before the loop, so it is not timed.
  const std::string text = asStandardXml(document(static_cast<int>(state.range(0))));
  if (text.empty()) return state.SkipWithError("document missing");
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    ExpatCounts counts;
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, expatStart, expatEnd);
    XML_SetCharacterDataHandler(parser, expatText);
    // The final argument 1 marks the whole document as given in one call; the parser is freed
    // before the result is checked, so a failure still releases it.
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok) return state.SkipWithError("expat failed");
    benchmark::DoNotOptimize(counts.bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The whole record loader (tokenizer, rules, conversions, records) on the same documents, for scale.
void BM_RecordLoader(benchmark::State& state) {
  const std::string& text = document(static_cast<int>(state.range(0)));
  if (text.empty()) return state.SkipWithError("document missing");
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    auto parser = data::SimpleXMLParser::withText(text);
    data::XMLDataLoader loader;
    // Passing the records to DoNotOptimize keeps the load from being discarded; a failed load is
    // not checked.
    auto records = loader.loadData(parser);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Tokenizer)->DenseRange(0, 3);
BENCHMARK(BM_Expat)->DenseRange(0, 3);
BENCHMARK(BM_RecordLoader)->DenseRange(0, 3);

}  // namespace
