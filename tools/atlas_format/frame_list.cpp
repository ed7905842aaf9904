/*
 * Writes and reads sprite-atlas frame lists as XML property lists. The writer emits a fixed
 * layout: a "frames" dictionary of per-frame dictionaries, then "metadata" with format 2, the
 * texture file name and its size, with every geometric value as a brace string. The reader feeds
 * the text through expat into Parser, which builds a tree of dictionary, string and boolean nodes.
 * It then walks that tree, pulling numbers out of the brace strings. The optional clearColumns and
 * opaqueRect fields are written, and checked on reading, only when present.
 */
#include "frame_list.h"

#include <expat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <variant>

namespace atlas {
namespace {

// %g gives a short form, 0.5 as "0.5" and 2.0 as "2", but keeps only six significant digits.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Integer fields only, e.g. "{{0,0},{32,16}}".
std::string rectText(const Rect& r) {
  return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.width) + "," +
         std::to_string(r.height) + "}}";
}

// Only &, < and > are escaped; quotes are left as they are, since every value goes into element
// content.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void keyString(std::string& out, const char* indent, const std::string& key, const std::string& value) {
  out += indent;
  out += "<key>" + escape(key) + "</key>\n";
  out += indent;
  out += "<string>" + escape(value) + "</string>\n";
}

// A minimal property-list tree: dictionaries, strings, integers and booleans are all a frame list holds.
struct Node;
using Dict = std::map<std::string, std::shared_ptr<Node>>;
// Integers and reals are stored as strings (see end), so a node is one of only three kinds.
struct Node {
  std::variant<Dict, std::string, bool> value;
};

struct Parser {
  // stack and pendingKeys are pushed and popped together, so pendingKeys.back() is always the key
  // for the innermost open dictionary.
  std::vector<std::shared_ptr<Node>> stack;  // open dictionaries
  std::vector<std::string> pendingKeys;      // one per open dictionary
  std::shared_ptr<Node> root;
  // Character data since the last start tag; cleared at each start, it holds a leaf element's
  // content when that element ends.
  std::string text;
  std::string error;

  // At top level only the first node becomes the root; later ones are dropped. Inside a
  // dictionary, a value is stored under the pending key, so a second value without a new <key>
  // overwrites the first.
  void put(std::shared_ptr<Node> node) {
    if (stack.empty()) {
      if (!root) root = node;
      return;
    }
    auto& dict = std::get<Dict>(stack.back()->value);
    dict[pendingKeys.back()] = std::move(node);
  }

  void start(const std::string& element) {
    text.clear();
    if (element == "dict") {
      // The new dictionary is put into its parent before being pushed, so it lands under the
      // parent's pending key.
      auto node = std::make_shared<Node>(Node{Dict{}});
      put(node);
      stack.push_back(node);
      pendingKeys.emplace_back();
    } else if (element == "true" || element == "false") {
      put(std::make_shared<Node>(Node{element == "true"}));
    }
  }

  void end(const std::string& element) {
    if (element == "dict") {
      // A stray </dict> with nothing open is ignored rather than popping an empty stack.
      if (stack.empty()) return;
      stack.pop_back();
      pendingKeys.pop_back();
    } else if (element == "key") {
      // The key's text becomes the pending key of the innermost dictionary.
      if (!pendingKeys.empty()) pendingKeys.back() = text;
    } else if (element == "string" || element == "integer" || element == "real") {
      // Numbers stay as text, for numbersIn to read later. Elements not named here, such as plist,
      // create no node.
      put(std::make_shared<Node>(Node{text}));
    }
  }
};

// Null when the key is missing or its value is not a string.
const std::string* stringAt(const Dict& dict, const std::string& key) {
  auto it = dict.find(key);
  if (it == dict.end()) return nullptr;
  return std::get_if<std::string>(&it->second->value);
}

const Dict* dictAt(const Dict& dict, const std::string& key) {
  auto it = dict.find(key);
  if (it == dict.end()) return nullptr;
  return std::get_if<Dict>(&it->second->value);
}

// Reads the numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
std::vector<double> numbersIn(const std::string& text) {
  std::vector<double> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    // A '-', a digit or a '.' starts a number, and stod consumes as much as it can.
    // "{{2,4},{30,12}}" gives 2, 4, 30, 12. A lone '-' or '.' with no number after it makes stod
    // throw std::invalid_argument.
    if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9') || text[i] == '.') {
      std::size_t used = 0;
      numbers.push_back(std::stod(text.substr(i), &used));
      i += used;
    } else {
      ++i;
    }
  }
  return numbers;
}

bool readRect(const Dict& dict, const std::string& key, Rect& rect) {
  const std::string* text = stringAt(dict, key);
  if (!text) return false;
  auto n = numbersIn(*text);
  if (n.size() != 4) return false;
  // Fractions are truncated toward zero.
  rect = {static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])};
  return true;
}

bool readPair(const Dict& dict, const std::string& key, double& a, double& b) {
  const std::string* text = stringAt(dict, key);
  if (!text) return false;
  auto n = numbersIn(*text);
  if (n.size() != 2) return false;
  a = n[0];
  b = n[1];
  return true;
}

}  // namespace

// Fields are written in the order frame, offset, rotated, sourceColorRect, sourceSize, then the
// optional ones, in the layout readFrameList expects.
std::string writeFrameList(const FrameList& list) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const FrameEntry& f : list.frames) {
    out += "    <key>" + escape(f.name) + "</key>\n    <dict>\n";
    keyString(out, "      ", "frame", rectText(f.frame));
    keyString(out, "      ", "offset", "{" + number(f.offsetX) + "," + number(f.offsetY) + "}");
    out += "      <key>rotated</key>\n      ";
    out += f.rotated ? "<true/>\n" : "<false/>\n";
    keyString(out, "      ", "sourceColorRect", rectText(f.sourceColorRect));
    keyString(out, "      ", "sourceSize",
              "{" + std::to_string(f.sourceWidth) + "," + std::to_string(f.sourceHeight) + "}");
    // clearColumns is written as "{first,end}", only when set.
    if (f.clearColumns) {
      keyString(out, "      ", "clearColumns",
                "{" + std::to_string(f.clearColumns->first) + "," + std::to_string(f.clearColumns->end) + "}");
    }
    if (f.opaqueRect) keyString(out, "      ", "opaqueRect", rectText(*f.opaqueRect));
    out += "    </dict>\n";
  }
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>2</integer>\n";
  keyString(out, "    ", "textureFileName", list.textureFileName);
  keyString(out, "    ", "size",
            "{" + std::to_string(list.textureWidth) + "," + std::to_string(list.textureHeight) + "}");
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

std::optional<FrameList> readFrameList(const std::string& xml, std::string& error) {
  Parser parser;
  // The expat parser is freed on every return path.
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat(XML_ParserCreate("UTF-8"), XML_ParserFree);
  XML_SetUserData(expat.get(), &parser);
  // The lambdas capture nothing, so they convert to the C callbacks expat takes; the user data
  // carries the Parser.
  XML_SetElementHandler(
      expat.get(), [](void* data, const XML_Char* name, const XML_Char**) { static_cast<Parser*>(data)->start(name); },
      [](void* data, const XML_Char* name) { static_cast<Parser*>(data)->end(name); });
  // expat may deliver one text run in several pieces, so they are appended.
  XML_SetCharacterDataHandler(expat.get(), [](void* data, const XML_Char* s, int length) {
    static_cast<Parser*>(data)->text.append(s, static_cast<std::size_t>(length));
  });
  // The whole document goes in one call, marked final.
  if (XML_Parse(expat.get(), xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_OK) {
    error = std::string("XML error: ") + XML_ErrorString(XML_GetErrorCode(expat.get())) + " at line " +
            std::to_string(XML_GetCurrentLineNumber(expat.get()));
    return std::nullopt;
  }
  // The root must be a dictionary; anything else fails as missing frames or metadata.
  const Dict* top = parser.root ? std::get_if<Dict>(&parser.root->value) : nullptr;
  const Dict* frames = top ? dictAt(*top, "frames") : nullptr;
  const Dict* metadata = top ? dictAt(*top, "metadata") : nullptr;
  if (!frames || !metadata) {
    error = "no \"frames\" or \"metadata\" dictionary";
    return std::nullopt;
  }
  FrameList list;
  const std::string* texture = stringAt(*metadata, "textureFileName");
  double tw = 0, th = 0;
  if (!texture || !readPair(*metadata, "size", tw, th)) {
    error = "metadata lacks textureFileName or size";
    return std::nullopt;
  }
  list.textureFileName = *texture;
  list.textureWidth = static_cast<int>(tw);
  list.textureHeight = static_cast<int>(th);
  // std::map iterates in name order, so list.frames comes out sorted by name whatever the file
  // order.
  for (const auto& [name, node] : *frames) {
    const Dict* entry = std::get_if<Dict>(&node->value);
    FrameEntry f;
    f.name = name;
    double sw = 0, sh = 0;
    // Short-circuiting on !entry stops the check before the end comparison, so the default
    // iterator is never compared.
    auto rotated = entry ? entry->find("rotated") : Dict::const_iterator{};
    if (!entry || !readRect(*entry, "frame", f.frame) || !readPair(*entry, "offset", f.offsetX, f.offsetY) ||
        !readRect(*entry, "sourceColorRect", f.sourceColorRect) || !readPair(*entry, "sourceSize", sw, sh) ||
        rotated == entry->end() || !std::holds_alternative<bool>(rotated->second->value)) {
      error = "frame \"" + name + "\" lacks a field or has a malformed one";
      return std::nullopt;
    }
    f.rotated = std::get<bool>(rotated->second->value);
    // A present key with any bad value fails the whole read; no partial list is returned.
    if (entry->contains("clearColumns")) {
      double first = 0, end = 0;
      if (!readPair(*entry, "clearColumns", first, end)) {
        error = "frame \"" + name + "\" has a malformed clearColumns";
        return std::nullopt;
      }
      f.clearColumns = ColumnRange{static_cast<int>(first), static_cast<int>(end)};
    }
    if (entry->contains("opaqueRect")) {
      Rect opaque;
      if (!readRect(*entry, "opaqueRect", opaque)) {
        error = "frame \"" + name + "\" has a malformed opaqueRect";
        return std::nullopt;
      }
      f.opaqueRect = opaque;
    }
    f.sourceWidth = static_cast<int>(sw);
    f.sourceHeight = static_cast<int>(sh);
    list.frames.push_back(std::move(f));
  }
  return list;
}

}  // namespace atlas
