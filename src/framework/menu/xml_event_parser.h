#pragma once
// An event-driven XML reader over expat, for the framework's description files (menus, minigames): the
// delegate hears each start tag with its attributes, the character data (in pieces, entities expanded), each
// end tag, and the error that stops the parse.
//
// Namespaces are not processed (a prefixed name arrives whole, "a:b"); no external entity or DTD is ever
// loaded, and expat's guard against entity-expansion bombs stays on. CDATA sections arrive as character data.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace framework::menu {

using XmlAttributes = std::map<std::string, std::string, std::less<>>;

struct XmlParseError {
  std::string message;  // expat's description of the fault
  int line = 0;
  int column = 0;

  // "<message> at line L, column C", or the message alone for a file that could not be read (line 0).
  std::string localizedDescription() const;
};

class XmlParserDelegate {
 public:
  virtual ~XmlParserDelegate() = default;
  virtual void didStartElement(const std::string& name, const XmlAttributes& attributes) = 0;
  virtual void foundCharacters(std::string_view text) = 0;
  virtual void didEndElement(const std::string& name) = 0;
  virtual void parseErrorOccurred(const XmlParseError& error) = 0;
};

// Reads the whole document, or up to its first error, which is returned (and told to the delegate first).
// An empty document is an error, as it holds no element.
std::optional<XmlParseError> parseXml(std::string_view document, XmlParserDelegate& delegate);

// What the loaders of description files share. A loader given no file logs "#Error: No file found for <what> data"
// ("menu", "minigame") and gives nothing.
void logNoFileFound(const char* what);
// The text of a description file. One that cannot be read fails like a parse: its error is logged with
// logXmlParseError and put in the slot when one is given, and the loader gives what it read, nothing.
std::optional<std::string> readDescriptionFile(const std::filesystem::path& url, XmlParseError* parseError);
// Logs "Error on XML Parse: <description>", after a line "In <file>:" when a file is named.
void logXmlParseError(const XmlParseError& error, const std::string& file);

}  // namespace framework::menu
