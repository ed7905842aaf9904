#pragma once
// Reads a minigame definition file into minigame kinds (MiniGameType), in file order.
//
// The document element may have any name. A `shared` block becomes the kind named "shared"; each later
// `minigame name="..."` block starts with the shared block's eight reward and penalty values and then sets its
// own: `levels`, `atlas` (appended), `moneyreward`, `multiplierreward`, `multiplierpenalty` (a boolean word),
// `fuelreward`, `fuelpenalty`, `scorereward`, `fuelpercentreward`, `fuelpercentpenalty`; `mapicon` is dropped.
// Inside a block, `texture` and `string` assets hold `name` (or `text`), `type`, `id` and typed `value`s
// (`name` and `type` attributes). Texts are taken verbatim; numbers with a leading-number parse. Element names
// are case-sensitive; any other element is ignored. Blocks and assets do not nest: the end tag of any block or
// asset element closes the open one.
//
// A `minigame` without a name makes no block: its content is skipped up to its end tag, with one log line.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/menu/xml_event_parser.h"
#include "framework/minigame/minigame_type.h"

namespace framework::minigame {

enum MinigameValueType {
  MinigameValueTypeNone = 0,  // not stored
  MinigameValueTypeInt = 1,
  MinigameValueTypeFloat = 2,
  MinigameValueTypeString = 3,
};

// Absent: int. Else the first of "int", "float", "string" found in the word (case-sensitive); none logs
// "#Error: No value type found for name: <word>" and gives MinigameValueTypeNone.
MinigameValueType minigameValueTypeFromString(const std::string* word);

using MiniGameTypeList = std::vector<std::shared_ptr<MiniGameType>>;

class MinigameLoader : private framework::menu::XmlParserDelegate {
 public:
  // The kinds of the file. Without a path: "#Error: No file found for minigame data" and nothing. A file that
  // cannot be read logs "In <path>:" then "Error on XML Parse: cannot read the file: <reason>", fills the error
  // slot when given, and returns no kinds. A malformed (or empty) file logs "In <path>:" then "Error on XML Parse:
  // <description> at line L, column C", fills the error slot when given, and returns the blocks read before the
  // error (the one open at it too).
  std::optional<MiniGameTypeList> loadMinigameDataFromXML(const std::filesystem::path& url,
                                                          framework::menu::XmlParseError* parseError = nullptr);
  // The same over a document in memory.
  MiniGameTypeList loadMinigameData(std::string_view document, framework::menu::XmlParseError* parseError = nullptr);

 private:
  void didStartElement(const std::string& name, const framework::menu::XmlAttributes& attributes) override;
  void foundCharacters(std::string_view text) override;
  void didEndElement(const std::string& name) override;
  void parseErrorOccurred(const framework::menu::XmlParseError& error) override;

  void startBlock(const std::string& name, const framework::menu::XmlAttributes& attributes);
  void storeBlockValue(const std::string& name);
  void storeAssetValue(const std::string& name);

  // The file being read, named in error lines; empty for a document in memory.
  std::string file_;
  int parseLevel_ = 0;
  int parseState_ = 0;  // 0 outside a block, 1 in a block, 2 in an asset
  bool readString_ = false;
  std::string currentString_;
  MiniGameTypeList minigames_;
  std::shared_ptr<MiniGameType> currentMinigame_;
  std::shared_ptr<MiniGameType> sharedMiniGame_;
  std::shared_ptr<MinigameAsset> currentAsset_;
  std::optional<std::string> currentValueName_;
  MinigameValueType currentValueType_ = MinigameValueTypeNone;
  // The depth of an unnamed block being skipped, 0 when none.
  int skippedBlockLevel_ = 0;
};

}  // namespace framework::minigame
