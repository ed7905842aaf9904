#pragma once
// Reads a menu description file into menu models: one Menu per `menu` element, by name.
//
// The file's document element may have any name. Inside it stand `menu` elements and at most one
// `reusableelements` block, whose elements a later menu inserts by name with `reusableelement` (the same
// object in every menu that inserts it). Inside a menu: `background` and `atlas` (direct children only), and
// placed elements: `elements` (containers, nested), `areabutton` and `button` with a `target`, `image`, `text`,
// `animatedobject` with a `file` and a `sequence` of `animation` steps, and `scrolllist`. Elements the grammar
// does not expect where they stand are skipped, their children still read. Text-bearing elements take their
// character data verbatim (blanks and line breaks kept). Attribute values: numbers with a leading-number parse
// (no number reads 0); pairs and colours as pieces split at each single white-space character; words through
// the tables of menu_words.h.
//
// The loader only builds models: choosing the elements that suit the device and making nodes is a builder's.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/menu/menu_model.h"
#include "framework/menu/xml_event_parser.h"

namespace framework::menu {

using MenuDictionary = std::map<std::string, std::shared_ptr<Menu>>;

enum MenuParseState {
  MenuParseStateOutside = 0,  // between menus
  MenuParseStateContent = 1,  // placed elements of a menu or of the reusable block
  MenuParseStateAreaButton = 2,
  MenuParseStateButton = 3,
  MenuParseStateButtonContent = 4,
  MenuParseStateButtonImages = 5,
  MenuParseStateAnimatedObject = 6,
  MenuParseStateAnimationSequence = 7,
};

class MenuLoader : private XmlParserDelegate {
 public:
  // The named menus of the file. Without a path: "#Error: No file found for menu data" and nothing. A file that
  // cannot be read logs "In <path>:" then "Error on XML Parse: cannot read the file: <reason>", fills the error
  // slot when given, and returns no menus. A malformed (or empty) file logs "In <path>:" then "Error on XML Parse:
  // <description> at line L, column C", fills the error slot when given, and returns the menus read before the
  // error (including the one open at it).
  std::optional<MenuDictionary> loadMenuDataFromXML(const std::filesystem::path& url,
                                                    XmlParseError* parseError = nullptr);
  // The same over a document in memory.
  MenuDictionary loadMenuData(std::string_view document, XmlParseError* parseError = nullptr);

  // The attribute groups, each reading its attributes when present.
  // Position: `anchorpoint`, `relativeposition`, `position` (pairs).
  static void getPositionAttributesFrom(const XmlAttributes& attributes, MenuObjectWithPosition& object);
  // Default: `name`, `device`, `rotation`, then the position group.
  static void getDefaultAttributesFrom(const XmlAttributes& attributes, MenuElement& element);
  // Size: `width` with `height` (both not negative), `size`, `relativewidth` with `relativeheight`, `relativesize`;
  // a later one overrides an earlier.
  static void getSizeAttributesFrom(const XmlAttributes& attributes, MenuObjectWithSize& object);
  // Text: `font`, `fontsize`, `color`, `secondarycolor`, `alignment`, `verticalalignment`, `align`, `valign`,
  // `linebreakmode`, `effect`, `content` (the short alignment forms win over the long ones).
  static void getTextAttributesFrom(const XmlAttributes& attributes, MenuTextElement& text);

  // The reusable block, once read; it stays for later loads on the same loader, which refuse a second block.
  const std::shared_ptr<std::vector<std::shared_ptr<MenuElement>>>& reusableElements() const {
    return reusableElements_;
  }

 private:
  void didStartElement(const std::string& name, const XmlAttributes& attributes) override;
  void foundCharacters(std::string_view text) override;
  void didEndElement(const std::string& name) override;
  void parseErrorOccurred(const XmlParseError& error) override;

  // What the grammar does with one tag: the states it may stand in, what its start tag does (false: skipped all
  // the same), and where its text goes. A tag without a start action is skipped; one with a text action has its
  // text collected.
  struct TagRule {
    std::string_view tag;
    unsigned allowedStates;  // a bit per MenuParseState
    bool (MenuLoader::*start)(const XmlAttributes& attributes);
    void (MenuLoader::*text)();
  };
  static const TagRule* ruleFor(std::string_view tag);
  // The rule of the tag when it may stand in the current state, else null.
  const TagRule* allowedRuleFor(std::string_view tag) const;
  // A direct child of a menu: not in the reusable block, nor before any menu.
  bool atMenuTopLevel() const;

  // Handles a start tag as the grammar says; false when the element is not expected where it stands.
  bool startElement(const std::string& name, const XmlAttributes& attributes);
  void storeString(const std::string& name);
  void endElement(const std::string& name);

  // The start actions.
  bool startMenu(const XmlAttributes& attributes);
  bool startBackground(const XmlAttributes& attributes);
  bool startElements(const XmlAttributes& attributes);
  bool startAreaButton(const XmlAttributes& attributes);
  bool startButton(const XmlAttributes& attributes);
  bool startButtonContent(const XmlAttributes& attributes);
  bool startButtonImages(const XmlAttributes& attributes);
  bool startTarget(const XmlAttributes& attributes);
  bool startImage(const XmlAttributes& attributes);
  bool startAnimatedObject(const XmlAttributes& attributes);
  bool startSequence(const XmlAttributes& attributes);
  bool startAnimation(const XmlAttributes& attributes);
  bool startText(const XmlAttributes& attributes);
  bool startScrollList(const XmlAttributes& attributes);
  bool startReusableElements(const XmlAttributes& attributes);
  bool startReusableElement(const XmlAttributes& attributes);
  // The text actions: each stores the collected text.
  void storeBackgroundImage();
  void storeAtlas();
  void storeText();
  void storeImage();
  void storeNormalImage();
  void storeSelectedImage();
  void storeDisabledImage();
  void storeTarget();
  void storeAnimationFile();
  void storeAnimation();
  void storeReusableElement();

  // Appends a new placed element to the receiving list, with the open container as its parent.
  void place(const std::shared_ptr<MenuElement>& element);
  void placeInButtonOrList(const std::shared_ptr<MenuElement>& element);
  void insertReusableElements(const std::string& name);
  std::vector<std::shared_ptr<MenuElement>>* topLevelList() const;

  // The file being read, named in error lines; empty for a document in memory.
  std::string file_;
  std::optional<MenuDictionary> menus_;
  int parseLevel_ = 0;
  MenuParseState parseState_ = MenuParseStateOutside;
  bool readString_ = false;
  std::string currentString_;
  std::shared_ptr<Menu> currentMenu_;
  std::shared_ptr<MenuButton> currentButton_;
  std::shared_ptr<MenuAreaButton> currentAreaButton_;
  std::shared_ptr<MenuTarget> currentTarget_;
  std::shared_ptr<MenuImage> currentImage_;
  std::shared_ptr<MenuTextElement> currentTextElement_;
  std::shared_ptr<MenuAnimation> currentAnimation_;
  std::shared_ptr<AnimationSequenceElement> currentAnimationElement_;
  std::shared_ptr<MenuScrollList> currentScrollList_;
  std::shared_ptr<std::vector<std::shared_ptr<MenuElement>>> reusableElements_;
  bool readingReusable_ = false;
  // Non-owning: the list that receives the next placed element, and the innermost open container.
  std::vector<std::shared_ptr<MenuElement>>* parentArray_ = nullptr;
  std::shared_ptr<MenuContainer> parent_;
  // Per open element, whether its start tag was taken by the grammar; the end tag of a skipped element
  // changes no state, so a stray `menu` or `button` inside another cannot close the outer one early.
  std::vector<bool> handled_;
};

}  // namespace framework::menu
