/*
 * Drives expat over a document held in memory and forwards its events to a delegate. parseXml
 * passes the delegate to expat as user data. The three callbacks cast it back and call the
 * matching delegate method. The document is fed in pieces; on failure, the error takes expat's
 * message and position, the parser is freed, and the delegate is told. Besides parseXml, there are
 * helpers that read a description file and log errors in one format.
 */
#include "framework/menu/xml_event_parser.h"

#include <expat.h>

#include <algorithm>

#include "os/files.h"
#include "os/log.h"

namespace framework::menu {

std::string XmlParseError::localizedDescription() const {
  // A line of 0 means there is no position: the file was unreadable or the parser could not be
  // made.
  if (line == 0) return message;
  return message + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  XmlAttributes map;
  // expat gives names and values in turn, ended by a null; emplace keeps the first value for a
  // repeated name.
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) map.emplace(a[0], a[1]);
  static_cast<XmlParserDelegate*>(data)->didStartElement(name, map);
}

void XMLCALL endElement(void* data, const XML_Char* name) {
  static_cast<XmlParserDelegate*>(data)->didEndElement(name);
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
  // The text is not null-terminated, so its length bounds the view.
  static_cast<XmlParserDelegate*>(data)->foundCharacters(std::string_view(text, static_cast<size_t>(length)));
}

}  // namespace

std::optional<XmlParseError> parseXml(std::string_view document, XmlParserDelegate& delegate) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) {
    XmlParseError error{"out of memory", 0, 0};
    delegate.parseErrorOccurred(error);
    return error;
  }
  XML_SetUserData(parser, &delegate);
  XML_SetElementHandler(parser, startElement, endElement);
  XML_SetCharacterDataHandler(parser, characters);
  // No parameter entities, and so no external DTD subset, are read.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // expat takes lengths as int; feed a huge document in pieces.
  constexpr size_t kPiece = 1 << 20;
  XML_Status status = XML_STATUS_OK;
  do {
    // A 2.5 MiB document goes in three calls, of 1, 1 and 0.5 MiB, with only the last marked
    // final. An empty one gets a single final call of length 0.
    const size_t length = std::min(document.size(), kPiece);
    const bool last = length == document.size();
    status = XML_Parse(parser, document.data(), static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
    document.remove_prefix(length);
    if (last) break;
  } while (status == XML_STATUS_OK);

  std::optional<XmlParseError> error;
  if (status != XML_STATUS_OK) {
    // The position is read before the parser is freed.
    error = XmlParseError{XML_ErrorString(XML_GetErrorCode(parser)), static_cast<int>(XML_GetCurrentLineNumber(parser)),
                          static_cast<int>(XML_GetCurrentColumnNumber(parser))};
  }
  XML_ParserFree(parser);
  // The delegate hears the error only after the parser is gone, just before the same error is
  // returned.
  if (error) delegate.parseErrorOccurred(*error);
  return error;
}

void logNoFileFound(const char* what) { os::logf("#Error: No file found for %s data", what); }

std::optional<std::string> readDescriptionFile(const std::filesystem::path& url, XmlParseError* parseError) {
  std::error_code reason;
  std::optional<std::string> contents = os::readFile(url, os::kAnySize, reason);
  if (!contents) {
    const XmlParseError error{"cannot read the file: " + reason.message()};
    logXmlParseError(error, url.string());
    // The slot is optional; the error is logged either way.
    if (parseError) *parseError = error;
  }
  return contents;
}

void logXmlParseError(const XmlParseError& error, const std::string& file) {
  if (!file.empty()) os::logf("In %s:", file.c_str());
  os::logf("Error on XML Parse: %s", error.localizedDescription().c_str());
}

}  // namespace framework::menu
