/*
 * Turns a minigame definition document into MiniGameType records through the callbacks of the menu
 * XML event parser. loadMinigameData resets all parse state, runs the parser with this object as
 * delegate and hands back the list it collected; the file variant reads the file first and keeps
 * its path only for error lines. parseState_ tracks whether events fall outside a block, inside a
 * block or inside an asset. Text is gathered only for the element names in kAcceptableStrings and
 * stored at the matching end tag. A shared block read earlier supplies the reward defaults of each
 * later minigame block.
 */
#include "framework/minigame/minigame_loader.h"

#include <algorithm>
#include <array>

#include "data/loader_rule.h"
#include "framework/menu/menu_words.h"
#include "os/log.h"

namespace framework::minigame {

namespace {

// The elements whose text is collected.
constexpr std::array<std::string_view, 16> kAcceptableStrings = {"levels",
                                                                 "atlas",
                                                                 "name",
                                                                 "text",
                                                                 "type",
                                                                 "id",
                                                                 "value",
                                                                 "moneyreward",
                                                                 "multiplierreward",
                                                                 "multiplierpenalty",
                                                                 "scorereward",
                                                                 "fuelreward",
                                                                 "fuelpenalty",
                                                                 "fuelpercentpenalty",
                                                                 "fuelpercentreward",
                                                                 "mapicon"};

// A linear, exact and case-sensitive search over the sixteen names.
bool isAcceptable(std::string_view name) {
  return std::find(kAcceptableStrings.begin(), kAcceptableStrings.end(), name) != kAcceptableStrings.end();
}

// Only the value field of the rule's result is used.
int intFrom(std::string_view text) { return data::LoaderRule::intFromString(text).value; }
float floatFrom(std::string_view text) { return data::LoaderRule::floatFromString(text).value; }

// Returns a pointer so callers can tell an absent attribute from an empty one.
const std::string* attribute(const framework::menu::XmlAttributes& attributes, std::string_view key) {
  auto it = attributes.find(key);
  return it == attributes.end() ? nullptr : &it->second;
}

// The values a minigame block starts with when a shared block was read before it.
void copySharedValues(const MiniGameType& shared, MiniGameType& type) {
  type.fuelReward = shared.fuelReward;
  type.fuelPenalty = shared.fuelPenalty;
  type.fuelPercentagePenalty = shared.fuelPercentagePenalty;
  type.fuelPercentageReward = shared.fuelPercentageReward;
  type.moneyReward = shared.moneyReward;
  type.multiplierPenalty = shared.multiplierPenalty;
  type.multiplierReward = shared.multiplierReward;
  type.scoreReward = shared.scoreReward;
}

}  // namespace

// Matching is by substring, with "int" tested first, so a word containing both "int" and "float"
// gives int.
MinigameValueType minigameValueTypeFromString(const std::string* word) {
  if (!word) return MinigameValueTypeInt;
  if (word->find("int") != std::string::npos) return MinigameValueTypeInt;
  if (word->find("float") != std::string::npos) return MinigameValueTypeFloat;
  if (word->find("string") != std::string::npos) return MinigameValueTypeString;
  os::logf("#Error: No value type found for name: %s", word->c_str());
  return MinigameValueTypeNone;
}

std::optional<MiniGameTypeList> MinigameLoader::loadMinigameDataFromXML(const std::filesystem::path& url,
                                                                        framework::menu::XmlParseError* parseError) {
  // An empty path gives nullopt, while an unreadable file gives an empty list.
  if (url.empty()) {
    framework::menu::logNoFileFound("minigame");
    return std::nullopt;
  }
  const std::optional<std::string> contents = framework::menu::readDescriptionFile(url, parseError);
  if (!contents) return MiniGameTypeList{};
  // file_ is set only around the parse, so that parseErrorOccurred can name the file.
  file_ = url.string();
  auto loaded = loadMinigameData(*contents, parseError);
  file_.clear();
  return loaded;
}

MiniGameTypeList MinigameLoader::loadMinigameData(std::string_view document,
                                                  framework::menu::XmlParseError* parseError) {
  // All parse state is reset, so one loader can read several documents in turn.
  minigames_.clear();
  minigames_.reserve(10);
  parseLevel_ = 0;
  parseState_ = 0;
  readString_ = false;
  skippedBlockLevel_ = 0;
  currentMinigame_.reset();
  sharedMiniGame_.reset();
  currentAsset_.reset();
  currentValueName_.reset();
  // The blocks read before an error stay in minigames_ and are returned with it.
  const auto error = framework::menu::parseXml(document, *this);
  if (error && parseError) *parseError = *error;
  // The working pointers are dropped, so the loader keeps no reference into the returned records.
  currentMinigame_.reset();
  sharedMiniGame_.reset();
  currentAsset_.reset();
  return std::move(minigames_);
}

void MinigameLoader::didStartElement(const std::string& name, const framework::menu::XmlAttributes& attributes) {
  // The depth is counted even while skipping, so the end of the skipped element can be found by
  // it.
  ++parseLevel_;
  if (skippedBlockLevel_ != 0) return;
  // Starting an acceptable element discards the text gathered so far.
  if (isAcceptable(name)) {
    readString_ = true;
    currentString_.clear();
  }
  switch (parseState_) {
    case 0:
      startBlock(name, attributes);
      break;
    case 1:
      // A `mapicon`'s `level` and `scale` are not kept.
      if (name == "texture" || name == "string") {
        // The asset is shared between the kind's list and currentAsset_, so values stored later
        // through currentAsset_ land in the listed record.
        currentAsset_ = std::make_shared<MinigameAsset>();
        (name == "texture" ? currentMinigame_->textureAssets : currentMinigame_->textAssets).push_back(currentAsset_);
        parseState_ = 2;
      }
      break;
    case 2:
      // The value's name and type are read here at its start tag and used by storeAssetValue at
      // its end tag; a value without a name attribute is not stored.
      if (name == "value") {
        const std::string* key = attribute(attributes, "name");
        currentValueName_ = key ? std::optional<std::string>(*key) : std::nullopt;
        currentValueType_ = minigameValueTypeFromString(attribute(attributes, "type"));
      }
      break;
  }
}

void MinigameLoader::startBlock(const std::string& name, const framework::menu::XmlAttributes& attributes) {
  // A second shared block replaces the first as the source of defaults for the blocks after it,
  // and both stay in the list.
  if (name == "shared") {
    auto shared = std::make_shared<MiniGameType>();
    shared->name = "shared";
    sharedMiniGame_ = shared;
    currentMinigame_ = shared;
    minigames_.push_back(shared);
    parseState_ = 1;
  } else if (name == "minigame") {
    const std::string* typeName = attribute(attributes, "name");
    if (!typeName) {
      // Reading its content into the block before would corrupt that block; there may be none at all.
      os::log("#Error: minigame without name skipped");
      // Recording the depth makes both element callbacks ignore everything until the level drops
      // below it, which is past this element's end tag.
      skippedBlockLevel_ = parseLevel_;
      readString_ = false;
      return;
    }
    auto type = std::make_shared<MiniGameType>();
    // The defaults are copied before the block's own elements are read, so values set inside the
    // block override them.
    if (sharedMiniGame_) copySharedValues(*sharedMiniGame_, *type);
    type->name = *typeName;
    currentMinigame_ = type;
    minigames_.push_back(type);
    parseState_ = 1;
  }
}

void MinigameLoader::foundCharacters(std::string_view text) {
  // Text may arrive in several pieces, hence append.
  if (readString_) currentString_.append(text);
}

void MinigameLoader::didEndElement(const std::string& name) {
  --parseLevel_;
  if (skippedBlockLevel_ != 0) {
    // Example: an element skipped at depth 2; its end tag lowers parseLevel_ to 1, which is below
    // 2 and ends the skip.
    if (parseLevel_ < skippedBlockLevel_) skippedBlockLevel_ = 0;
    return;
  }
  // Values are stored before the state changes below, so a value's end tag is still handled in the
  // asset state.
  if (readString_) {
    if (parseState_ == 1) storeBlockValue(name);
    if (parseState_ == 2) storeAssetValue(name);
    readString_ = false;
  }
  // Any end tag with a block or asset name closes the open one, whatever its depth.
  if (parseState_ == 1 && (name == "minigame" || name == "shared")) {
    parseState_ = 0;
  } else if (parseState_ == 2 && (name == "texture" || name == "string")) {
    parseState_ = 1;
  } else if (parseState_ == 2 && name == "value") {
    currentValueName_.reset();
  }
}

void MinigameLoader::storeBlockValue(const std::string& name) {
  // Acceptable names not handled here, such as "name" or "mapicon", are dropped at block level.
  MiniGameType& type = *currentMinigame_;
  const std::string& text = currentString_;
  if (name == "levels") {
    type.levels = intFrom(text);
  } else if (name == "atlas") {
    type.atlases.push_back(text);
  } else if (name == "moneyreward") {
    type.moneyReward = intFrom(text);
  } else if (name == "multiplierreward") {
    type.multiplierReward = floatFrom(text);
  } else if (name == "multiplierpenalty") {
    type.multiplierPenalty = framework::menu::menuBoolFromString(text);
  } else if (name == "fuelreward") {
    type.fuelReward = floatFrom(text);
  } else if (name == "fuelpenalty") {
    type.fuelPenalty = floatFrom(text);
  } else if (name == "scorereward") {
    type.scoreReward = intFrom(text);
  } else if (name == "fuelpercentreward") {
    type.fuelPercentageReward = floatFrom(text);
  } else if (name == "fuelpercentpenalty") {
    type.fuelPercentagePenalty = floatFrom(text);
  }
}

void MinigameLoader::storeAssetValue(const std::string& name) {
  MinigameAsset& asset = *currentAsset_;
  const std::string& text = currentString_;
  // An empty element gives an empty text, which is not the same as an absent name.
  if (name == "name" || name == "text") {
    asset.name = text;
  } else if (name == "type") {
    asset.type = text;
  } else if (name == "id") {
    asset.idName = text;
  } else if (name == "value" && currentValueName_) {
    switch (currentValueType_) {
      case MinigameValueTypeInt:
        asset.values[*currentValueName_] = intFrom(text);
        break;
      case MinigameValueTypeFloat:
        asset.values[*currentValueName_] = floatFrom(text);
        break;
      case MinigameValueTypeString:
        asset.values[*currentValueName_] = text;
        break;
      // A value whose type word matched no kind stores nothing.
      case MinigameValueTypeNone:
        break;
    }
  }
}

void MinigameLoader::parseErrorOccurred(const framework::menu::XmlParseError& error) {
  // file_ is empty for a document passed in memory.
  framework::menu::logXmlParseError(error, file_);
}

}  // namespace framework::minigame
