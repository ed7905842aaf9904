/*
 * Turns a menu description document into menu models by acting as the XML parser's delegate. Each
 * start tag goes through a static table of tag rules, which says in which parse states the tag is
 * accepted, what its start action builds, and which text action receives its character data.
 * Placed elements are appended to the list parentArray_ points at, with parent_ as their
 * container. Buttons, animated objects, sequences and the blocks inside a button switch
 * parseState_ so their own child tags are accepted, and the matching end tags switch it back. A
 * stack of handled flags keeps the end tags of skipped elements from changing state, and
 * loadMenuData resets the per-parse state while the reusable block stays on the loader.
 */
#include "framework/menu/menu_loader.h"

#include "data/loader_rule.h"
#include "framework/menu/menu_words.h"
#include "os/log.h"

namespace framework::menu {

namespace {

// Null when the key is absent, so callers can tell a missing attribute from an empty one; the
// pointer points into the attribute map and is valid only while the map lives.
const std::string* attribute(const XmlAttributes& attributes, std::string_view key) {
  auto it = attributes.find(key);
  return it == attributes.end() ? nullptr : &it->second;
}

// Only the parsed value is kept; any other field of the rule's result is dropped here.
float numberFrom(std::string_view text) { return data::LoaderRule::floatFromString(text).value; }
int integerFrom(std::string_view text) { return data::LoaderRule::intFromString(text).value; }

// The blank and the characters 9 through 13 (tab, line feed, vertical tab, form feed, carriage
// return), tested without any locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The pieces between single white-space characters: two blanks in a row make an empty piece.
std::vector<std::string_view> piecesOf(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // The loop runs one past the end so the last piece is closed: "1 2" gives "1" and "2", "1  2"
  // gives "1", "" and "2", and an empty text gives one empty piece.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || isWhiteSpace(text[i])) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Two numbers, or nothing when the value does not split into exactly two pieces.
std::optional<engine::Vec2> pairFrom(std::string_view text) {
  const auto pieces = piecesOf(text);
  // So "1  2" or "1 2 " (three pieces each) leaves the target untouched instead of reading a wrong
  // pair.
  if (pieces.size() != 2) return std::nullopt;
  return engine::Vec2{numberFrom(pieces[0]), numberFrom(pieces[1])};
}

// Leaves the target as it was when the key is missing or the value is not a pair.
void readPair(const XmlAttributes& attributes, std::string_view key, engine::Vec2& target) {
  if (const std::string* value = attribute(attributes, key)) {
    if (auto pair = pairFrom(*value)) target = *pair;
  }
}

void readSize(const XmlAttributes& attributes, std::string_view key, engine::Size& target) {
  if (const std::string* value = attribute(attributes, key)) {
    // The pair's x becomes the width and its y the height; negative values are not refused here,
    // unlike in readSizeParts.
    if (auto pair = pairFrom(*value)) target = {pair->x, pair->y};
  }
}

// A width and a height given together, neither negative.
void readSizeParts(const XmlAttributes& attributes, std::string_view widthKey, std::string_view heightKey,
                   engine::Size& target) {
  const std::string* width = attribute(attributes, widthKey);
  const std::string* height = attribute(attributes, heightKey);
  // Neither half alone changes the size.
  if (!width || !height) return;
  const engine::Size size{numberFrom(*width), numberFrom(*height)};
  // Either part negative drops both: width 10 with height -1 leaves the target as it was.
  if (size.width >= 0 && size.height >= 0) target = size;
}

// Only the low eight bits of a component count.
uint8_t colorComponent(std::string_view text) { return static_cast<uint8_t>(integerFrom(text) & 0xFF); }

void readColor3(const XmlAttributes& attributes, std::string_view key, engine::Color3B& target) {
  const std::string* value = attribute(attributes, key);
  if (!value) return;
  const auto pieces = piecesOf(*value);
  // Any other count, such as four pieces or a trailing blank, leaves the colour unchanged.
  if (pieces.size() != 3) return;
  // Each component wraps to eight bits: "300 0 -1" gives 44, 0 and 255.
  target = {colorComponent(pieces[0]), colorComponent(pieces[1]), colorComponent(pieces[2])};
}

// Three components (opaque) or four.
void readColor4(const XmlAttributes& attributes, std::string_view key, engine::Color4B& target) {
  const std::string* value = attribute(attributes, key);
  if (!value) return;
  const auto pieces = piecesOf(*value);
  // Three pieces give alpha 255, so "0 0 0" is opaque black; two or five pieces leave the colour
  // unchanged.
  if (pieces.size() != 3 && pieces.size() != 4) return;
  target = {colorComponent(pieces[0]), colorComponent(pieces[1]), colorComponent(pieces[2]),
            pieces.size() == 4 ? colorComponent(pieces[3]) : uint8_t{255}};
}

// Converts the whole attribute value with the given function and stores the result, or leaves the
// field when the key is missing; the converted value is not checked.
template <class Field, class Read>
void readValue(const XmlAttributes& attributes, std::string_view key, Field& target, Read read) {
  if (const std::string* value = attribute(attributes, key)) target = read(*value);
}

void readNumber(const XmlAttributes& attributes, std::string_view key, float& target) {
  readValue(attributes, key, target, numberFrom);
}

// Reads the scroll-list attributes proper; the default and size groups are read by the caller
// first.
void readScrollListAttributes(const XmlAttributes& attributes, MenuScrollList& list) {
  readPair(attributes, "contentrelativeposition", list.contentRelativePosition);
  readPair(attributes, "contentposition", list.contentPosition);
  readValue(attributes, "content", list.content, scrollListContentFromString);
  readNumber(attributes, "minscale", list.minContentScale);
  readNumber(attributes, "minopacity", list.minContentOpacity);
  readNumber(attributes, "springlength", list.springLength);
  readNumber(attributes, "visibledistance", list.visibleDistance);
  readNumber(attributes, "contentscale", list.contentScale);
  readNumber(attributes, "objectdistance", list.objectDistance);
  readValue(attributes, "vertical", list.vertical, menuBoolFromString);
  // The maximum scaling distance defaults to the visible distance just read, so this must follow
  // the visibledistance read; scalingdistance below may then override it.
  list.maxScalingDistance = list.visibleDistance;
  // One number sets only the minimum; "10-20" sets 10 and 20, and "10-20-30" also gives 10 and 20,
  // the text after the second dash ignored.
  if (const std::string* value = attribute(attributes, "scalingdistance")) {
    const size_t dash = value->find('-');
    if (dash == std::string::npos) {
      list.minScalingDistance = numberFrom(*value);
    } else {
      const std::string_view rest = std::string_view(*value).substr(dash + 1);
      list.minScalingDistance = numberFrom(std::string_view(*value).substr(0, dash));
      list.maxScalingDistance = numberFrom(rest.substr(0, rest.find('-')));
    }
  }
}

// Walks from the given container up through the weak parent links; a null container gives false,
// and a link whose owner is gone ends the walk.
bool isAncestorOrSelf(const MenuElement* element, const std::shared_ptr<MenuContainer>& container) {
  for (auto open = container; open; open = open->parent.lock()) {
    if (open.get() == element) return true;
  }
  return false;
}

// The set of the given states, as the rules' table holds it.
template <class... States>
constexpr unsigned inStates(States... states) {
  // A fold of one bit per state: inStates(MenuParseStateContent, MenuParseStateButtonContent) is
  // 1<<1 | 1<<4, that is 18.
  return ((1u << states) | ...);
}

}  // namespace

// An empty path gives no dictionary at all, while an unreadable file gives an empty one; only the
// first case is nullopt.
std::optional<MenuDictionary> MenuLoader::loadMenuDataFromXML(const std::filesystem::path& url,
                                                              XmlParseError* parseError) {
  if (url.empty()) {
    logNoFileFound("menu");
    return std::nullopt;
  }
  const std::optional<std::string> contents = readDescriptionFile(url, parseError);
  if (!contents) return MenuDictionary{};
  // file_ is set just for this parse so parseErrorOccurred can name the file, and cleared
  // afterwards so a later in-memory parse names none.
  file_ = url.string();
  auto loaded = loadMenuData(*contents, parseError);
  file_.clear();
  return loaded;
}

// Only per-parse fields are reset; reusableElements_ is not, so a block from an earlier load stays
// insertable and a second block is refused.
MenuDictionary MenuLoader::loadMenuData(std::string_view document, XmlParseError* parseError) {
  // menus_ is engaged only while a parse runs; startMenu writes into it.
  menus_.emplace();
  parseLevel_ = 0;
  parseState_ = MenuParseStateOutside;
  readString_ = false;
  readingReusable_ = false;
  handled_.clear();
  // parseXml drives the delegate callbacks on this loader; the dictionary keeps whatever menus
  // were stored before a failure.
  const auto error = parseXml(document, *this);
  if (error && parseError) *parseError = *error;
  MenuDictionary menus = std::move(*menus_);
  menus_.reset();
  return menus;
}

void MenuLoader::getPositionAttributesFrom(const XmlAttributes& attributes, MenuObjectWithPosition& object) {
  readPair(attributes, "anchorpoint", object.anchorPoint);
  readPair(attributes, "relativeposition", object.relativePosition);
  readPair(attributes, "position", object.position);
}

void MenuLoader::getDefaultAttributesFrom(const XmlAttributes& attributes, MenuElement& element) {
  if (const std::string* name = attribute(attributes, "name")) element.name = *name;
  readValue(attributes, "device", element.deviceType, deviceTypeFromString);
  readNumber(attributes, "rotation", element.rotation);
  getPositionAttributesFrom(attributes, element);
}

void MenuLoader::getSizeAttributesFrom(const XmlAttributes& attributes, MenuObjectWithSize& object) {
  readSizeParts(attributes, "width", "height", object.size);
  readSize(attributes, "size", object.size);
  readSizeParts(attributes, "relativewidth", "relativeheight", object.relativeSize);
  readSize(attributes, "relativesize", object.relativeSize);
}

void MenuLoader::getTextAttributesFrom(const XmlAttributes& attributes, MenuTextElement& text) {
  if (const std::string* font = attribute(attributes, "font")) text.font = *font;
  readValue(attributes, "fontsize", text.fontSize, integerFrom);
  readColor3(attributes, "color", text.textColor);
  readColor3(attributes, "secondarycolor", text.secondaryColor);
  readValue(attributes, "alignment", text.hAlignment, textAlignmentFromString);
  readValue(attributes, "verticalalignment", text.vAlignment, verticalAlignmentFromString);
  readValue(attributes, "align", text.hAlignment, textAlignmentFromString);
  readValue(attributes, "valign", text.vAlignment, verticalAlignmentFromString);
  readValue(attributes, "linebreakmode", text.lineBreakMode, lineBreakModeFromString);
  readValue(attributes, "effect", text.effect, textEffectFromString);
  readValue(attributes, "content", text.content, textContentFromString);
}

void MenuLoader::didStartElement(const std::string& name, const XmlAttributes& attributes) {
  parseLevel_ += 1;
  // Collection starts for any tag with a text action, whether or not the tag is allowed here;
  // storeString checks that at the end tag, in the state current then.
  if (const TagRule* rule = ruleFor(name); rule && rule->text) {
    readString_ = true;
    // Cleared at each such start so earlier text never leaks in; while collecting, character data
    // of nested children is appended too.
    currentString_.clear();
  }
  // parseLevel_ is raised before the start action so atMenuTopLevel sees a menu's direct child at
  // level 3.
  handled_.push_back(startElement(name, attributes));
}

void MenuLoader::foundCharacters(std::string_view text) {
  if (readString_) currentString_.append(text);
}

void MenuLoader::didEndElement(const std::string& name) {
  // The first end tag after collection began stores the text, looked up under that end tag's name,
  // and stops collecting.
  if (readString_) {
    storeString(name);
    readString_ = false;
  }
  // An end tag with no entry on the stack is treated as skipped.
  const bool handled = !handled_.empty() && handled_.back();
  if (!handled_.empty()) handled_.pop_back();
  if (handled) endElement(name);
  parseLevel_ -= 1;
}

void MenuLoader::parseErrorOccurred(const XmlParseError& error) { logXmlParseError(error, file_); }

std::vector<std::shared_ptr<MenuElement>>* MenuLoader::topLevelList() const {
  // Inside the reusable block the top-level list is the block itself; otherwise the current menu's
  // elements, or null before any menu.
  if (readingReusable_) return reusableElements_.get();
  return currentMenu_ ? &currentMenu_->elements : nullptr;
}

void MenuLoader::place(const std::shared_ptr<MenuElement>& element) {
  // parentArray_ must be set: the states that lead here are reached only through startMenu or
  // startReusableElements, which set it.
  parentArray_->push_back(element);
  element->parent = parent_;
}

void MenuLoader::placeInButtonOrList(const std::shared_ptr<MenuElement>& element) {
  // Inside a button's content block elements go into the button's content instead of the receiving
  // list, while their parent is still the container that encloses the button.
  if (parseState_ == MenuParseStateButtonContent) {
    currentButton_->content.push_back(element);
    element->parent = parent_;
  } else {
    place(element);
  }
}

// A linear search over a fixed table; the first entry with the tag wins, and an unknown tag gives
// null.
const MenuLoader::TagRule* MenuLoader::ruleFor(std::string_view tag) {
  using L = MenuLoader;
  constexpr unsigned content = inStates(MenuParseStateContent);
  constexpr unsigned contentOrButton = inStates(MenuParseStateContent, MenuParseStateButtonContent);
  constexpr unsigned button = inStates(MenuParseStateButton);
  constexpr unsigned images = inStates(MenuParseStateButtonImages);
  // normal is accepted directly in a button as well as in its images block, target only in an area
  // button or a button, and image and text in menu content or a button's content block.
  static constexpr TagRule kRules[] = {
      {"menu", inStates(MenuParseStateOutside), &L::startMenu, nullptr},
      {"reusableelements", inStates(MenuParseStateOutside), &L::startReusableElements, nullptr},
      {"background", content, &L::startBackground, &L::storeBackgroundImage},
      {"atlas", content, nullptr, &L::storeAtlas},
      {"elements", content, &L::startElements, nullptr},
      {"areabutton", content, &L::startAreaButton, nullptr},
      {"button", content, &L::startButton, nullptr},
      {"content", button, &L::startButtonContent, nullptr},
      {"images", button, &L::startButtonImages, nullptr},
      {"normal", images | button, nullptr, &L::storeNormalImage},
      {"selected", images, nullptr, &L::storeSelectedImage},
      {"disabled", images, nullptr, &L::storeDisabledImage},
      {"target", inStates(MenuParseStateAreaButton, MenuParseStateButton), &L::startTarget, &L::storeTarget},
      {"image", contentOrButton, &L::startImage, &L::storeImage},
      {"text", contentOrButton, &L::startText, &L::storeText},
      {"animatedobject", content, &L::startAnimatedObject, nullptr},
      {"file", inStates(MenuParseStateAnimatedObject), nullptr, &L::storeAnimationFile},
      {"sequence", inStates(MenuParseStateAnimatedObject), &L::startSequence, nullptr},
      {"animation", inStates(MenuParseStateAnimationSequence), &L::startAnimation, &L::storeAnimation},
      {"scrolllist", content, &L::startScrollList, nullptr},
      {"reusableelement", content, &L::startReusableElement, &L::storeReusableElement},
  };
  for (const TagRule& rule : kRules) {
    if (rule.tag == tag) return &rule;
  }
  return nullptr;
}

const MenuLoader::TagRule* MenuLoader::allowedRuleFor(std::string_view tag) const {
  const TagRule* rule = ruleFor(tag);
  // The current state as a one-bit mask, tested against the rule's set.
  return rule && (rule->allowedStates & inStates(parseState_)) ? rule : nullptr;
}

// Level 1 is the document element, 2 a menu, 3 its direct child; a menu must also have been
// started and the reusable block not be open.
bool MenuLoader::atMenuTopLevel() const { return parseLevel_ == 3 && currentMenu_ && !readingReusable_; }

bool MenuLoader::startElement(const std::string& name, const XmlAttributes& attributes) {
  const TagRule* rule = allowedRuleFor(name);
  // False when the tag is unknown, not allowed here, has only a text action, or its start action
  // refuses; endElement then ignores its end tag.
  return rule && rule->start && (this->*rule->start)(attributes);
}

void MenuLoader::storeString(const std::string& name) {
  // The allowed check runs again in the state at the end tag, so text of a tag not allowed there
  // is dropped.
  if (const TagRule* rule = allowedRuleFor(name); rule && rule->text) (this->*rule->text)();
}

// A menu without a name is built and filled but never stored in the dictionary; a repeated name
// replaces the earlier menu.
bool MenuLoader::startMenu(const XmlAttributes& attributes) {
  currentMenu_ = std::make_shared<Menu>();
  if (const std::string* menuName = attribute(attributes, "name")) {
    currentMenu_->name = *menuName;
    (*menus_)[*menuName] = currentMenu_;
  }
  parentArray_ = &currentMenu_->elements;
  // Containers of an earlier menu or of the block must not become parents here.
  parent_.reset();
  parseState_ = MenuParseStateContent;
  return true;
}

bool MenuLoader::startBackground(const XmlAttributes& attributes) {
  // A background belongs to a menu: one met in the reusable block, or before any menu, is skipped.
  if (!atMenuTopLevel()) return false;
  auto background = std::make_shared<MenuBackground>();
  readValue(attributes, "type", background->type, menuBackgroundTypeFromString);
  getSizeAttributesFrom(attributes, *background);
  getPositionAttributesFrom(attributes, *background);
  readColor4(attributes, "color", background->clearColor);
  // A second background in the same menu replaces the first.
  currentMenu_->bg = background;
  return true;
}

bool MenuLoader::startElements(const XmlAttributes& attributes) {
  auto container = std::make_shared<MenuContainer>();
  getDefaultAttributesFrom(attributes, *container);
  getSizeAttributesFrom(attributes, *container);
  readValue(attributes, "type", container->containerType, containerTypeFromString);
  readNumber(attributes, "gap", container->gap);
  readValue(attributes, "clip", container->clip, menuBoolFromString);
  // Placed in the enclosing list before becoming the parent, so it is a child of the outer
  // container, and its own children go to its children list until its end tag climbs back.
  place(container);
  parent_ = container;
  parentArray_ = &container->children;
  return true;
}

bool MenuLoader::startAreaButton(const XmlAttributes& attributes) {
  currentAreaButton_ = std::make_shared<MenuAreaButton>();
  getDefaultAttributesFrom(attributes, *currentAreaButton_);
  getSizeAttributesFrom(attributes, *currentAreaButton_);
  place(currentAreaButton_);
  // Inside an area button only the target tag is accepted; other tags there are skipped.
  parseState_ = MenuParseStateAreaButton;
  return true;
}

bool MenuLoader::startButton(const XmlAttributes& attributes) {
  currentButton_ = std::make_shared<MenuButton>();
  getDefaultAttributesFrom(attributes, *currentButton_);
  place(currentButton_);
  // In this state content, images, normal and target are accepted.
  parseState_ = MenuParseStateButton;
  return true;
}

bool MenuLoader::startButtonContent(const XmlAttributes&) {
  parseState_ = MenuParseStateButtonContent;
  return true;
}

bool MenuLoader::startButtonImages(const XmlAttributes& attributes) {
  // The scale goes on the button, not on any one image.
  readNumber(attributes, "scale", currentButton_->imageScale);
  parseState_ = MenuParseStateButtonImages;
  return true;
}

bool MenuLoader::startTarget(const XmlAttributes& attributes) {
  currentTarget_ = std::make_shared<MenuTarget>();
  readValue(attributes, "type", currentTarget_->type, menuTargetTypeFromString);
  getPositionAttributesFrom(attributes, *currentTarget_);
  // The rule admits target only in these two states, so the else branch is the area button.
  if (parseState_ == MenuParseStateButton) {
    currentButton_->target = currentTarget_;
  } else {
    currentAreaButton_->target = currentTarget_;
  }
  return true;
}

bool MenuLoader::startImage(const XmlAttributes& attributes) {
  currentImage_ = std::make_shared<MenuImage>();
  getDefaultAttributesFrom(attributes, *currentImage_);
  readNumber(attributes, "scale", currentImage_->scale);
  // currentImage_ stays set for storeImage at the end tag.
  placeInButtonOrList(currentImage_);
  return true;
}

bool MenuLoader::startAnimatedObject(const XmlAttributes& attributes) {
  currentAnimation_ = std::make_shared<MenuAnimation>();
  getDefaultAttributesFrom(attributes, *currentAnimation_);
  readNumber(attributes, "scale", currentAnimation_->scale);
  place(currentAnimation_);
  // Inside an animated object only file and sequence are accepted.
  parseState_ = MenuParseStateAnimatedObject;
  return true;
}

bool MenuLoader::startSequence(const XmlAttributes&) {
  parseState_ = MenuParseStateAnimationSequence;
  return true;
}

bool MenuLoader::startAnimation(const XmlAttributes& attributes) {
  currentAnimationElement_ = std::make_shared<AnimationSequenceElement>();
  readValue(attributes, "loop", currentAnimationElement_->loop, menuBoolFromString);
  readNumber(attributes, "delay", currentAnimationElement_->delay);
  // Steps are appended in document order.
  currentAnimation_->animationSequence.push_back(currentAnimationElement_);
  return true;
}

bool MenuLoader::startText(const XmlAttributes& attributes) {
  currentTextElement_ = std::make_shared<MenuTextElement>();
  // Only the size and relativesize attributes make a text box; width and height alone do not.
  currentTextElement_->isTextBox = attribute(attributes, "size") || attribute(attributes, "relativesize");
  getDefaultAttributesFrom(attributes, *currentTextElement_);
  getSizeAttributesFrom(attributes, *currentTextElement_);
  getTextAttributesFrom(attributes, *currentTextElement_);
  placeInButtonOrList(currentTextElement_);
  return true;
}

bool MenuLoader::startScrollList(const XmlAttributes& attributes) {
  currentScrollList_ = std::make_shared<MenuScrollList>();
  getDefaultAttributesFrom(attributes, *currentScrollList_);
  getSizeAttributesFrom(attributes, *currentScrollList_);
  readScrollListAttributes(attributes, *currentScrollList_);
  // The parse state and receiving list are left as they were, so elements inside a scroll list are
  // placed beside it in the enclosing list.
  place(currentScrollList_);
  return true;
}

bool MenuLoader::startReusableElements(const XmlAttributes&) {
  // The block survives across loads on this loader, so a block in a later file is refused too; its
  // end tag is then ignored, as the start was not handled.
  if (reusableElements_) {
    os::log("#Error: More than one <reusableelements> tag in menus.xml");
    return false;
  }
  reusableElements_ = std::make_shared<std::vector<std::shared_ptr<MenuElement>>>();
  parentArray_ = reusableElements_.get();
  parent_.reset();
  // readingReusable_ makes atMenuTopLevel false, so background and atlas are skipped in the block,
  // and makes topLevelList return the block.
  readingReusable_ = true;
  parseState_ = MenuParseStateContent;
  return true;
}

bool MenuLoader::startReusableElement(const XmlAttributes&) {
  // Returns true either way; the insertion itself happens at the end tag, through
  // storeReusableElement.
  if (!reusableElements_) os::log("#Error: No reusable elements defined in menus.xml");
  return true;
}

void MenuLoader::storeBackgroundImage() {
  // Needs a background on the menu; at a menu's top level the start action has just made one.
  if (atMenuTopLevel() && currentMenu_->bg) currentMenu_->bg->image = currentString_;
}

void MenuLoader::storeAtlas() {
  if (atMenuTopLevel()) currentMenu_->atlases.push_back(currentString_);
}

void MenuLoader::storeText() {
  if (currentTextElement_) currentTextElement_->text = currentString_;
}

void MenuLoader::storeImage() {
  if (currentImage_) currentImage_->image = currentString_;
}

void MenuLoader::storeNormalImage() { currentButton_->normalImage = currentString_; }
void MenuLoader::storeSelectedImage() { currentButton_->selectedImage = currentString_; }
void MenuLoader::storeDisabledImage() { currentButton_->disabledImage = currentString_; }
void MenuLoader::storeTarget() { currentTarget_->target = currentString_; }

void MenuLoader::storeAnimationFile() {
  // "walk" gives "Animations/walk", and an empty name gives "Animations" alone.
  currentAnimation_->animation = currentString_.empty() ? "Animations" : "Animations/" + currentString_;
}

void MenuLoader::storeAnimation() { currentAnimationElement_->animation = currentString_; }
void MenuLoader::storeReusableElement() { insertReusableElements(currentString_); }

void MenuLoader::insertReusableElements(const std::string& name) {
  // Nothing happens without a block or with an empty name; names are compared exactly.
  if (!reusableElements_ || name.empty()) return;
  // Into the block's own top level only the first element of the name goes again: inserting every one would
  // double them at each insertion, and a few lines could make millions.
  const bool intoTheBlock = parentArray_ == reusableElements_.get();
  // A copy of the block: inserting into the block itself must not disturb the walk over it.
  const auto block = *reusableElements_;
  for (const auto& element : block) {
    if (element->name != name) continue;
    // An open container inserted into itself would contain itself.
    if (isAncestorOrSelf(element.get(), parent_)) {
      os::logf("#Error: Reusable element %s cannot be inserted into itself", name.c_str());
      continue;
    }
    // The same shared element is appended, not a copy, and its parent link stays as it was set in
    // the block.
    parentArray_->push_back(element);
    if (intoTheBlock) return;
  }
}

void MenuLoader::endElement(const std::string& name) {
  // Closing a menu or the block returns to the outside state; currentMenu_ keeps pointing at the
  // closed menu.
  if (name == "menu") {
    parseState_ = MenuParseStateOutside;
  } else if (name == "reusableelements") {
    parseState_ = MenuParseStateOutside;
    readingReusable_ = false;
  } else if (name == "elements") {
    // Climbs one container: the receiving list becomes the enclosing container's children, or the
    // top-level list when the closed container was outermost.
    auto enclosing = parent_ ? parent_->parent.lock() : nullptr;
    if (enclosing) {
      parentArray_ = &enclosing->children;
    } else {
      parentArray_ = topLevelList();
    }
    parent_ = std::move(enclosing);
  } else if (name == "areabutton" || name == "button" || name == "animatedobject") {
    // Each of these returns to content; its current pointer is kept.
    parseState_ = MenuParseStateContent;
  } else if (name == "content" || name == "images") {
    // Both child blocks of a button return to the button state.
    parseState_ = MenuParseStateButton;
  } else if (name == "sequence") {
    parseState_ = MenuParseStateAnimatedObject;
  }
}

}  // namespace framework::menu
