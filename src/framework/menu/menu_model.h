#pragma once
// The in-memory form of a menu description: a Menu with its background, a tree of placed elements, the
// targets buttons lead to, the steps of an animation, and the texture atlases the menu needs.
//
// Plain property bags: each sets its defaults and computes nothing. The menu loader fills them; the window
// stack reads a menu's atlas names; a screen builder reads the rest. Sizes and positions are in phone points;
// the relative values are fractions for a builder to resolve. Elements are shared: one taken from the reusable
// block stands in every menu that inserts it, and its `parent` stays the container it was defined in.
#include <memory>
#include <string>
#include <vector>

#include "device/gui_manager.h"
#include "engine/geometry.h"

namespace framework::menu {

enum MenuBackgroundType {
  MenuBackgroundTypeNone = 0,
  MenuBackgroundTypeMainMenu = 1,
  MenuBackgroundTypeBorder = 2,
  MenuBackgroundTypeImage = 3,
  MenuBackgroundTypeWorldMap = 4,
};

enum MenuTargetType {
  MenuTargetTypeNone = 0,
  MenuTargetTypeMenu = 1,
  MenuTargetTypeSubMenu = 2,  // a sub-menu or a sub-window
  MenuTargetTypeStartGame = 3,
  MenuTargetTypeContinueGame = 4,
  MenuTargetTypeClose = 5,
  MenuTargetTypeStartMinigame = 6,
};

enum MenuTextHAlignment {
  MenuTextHAlignmentLeft = 0,
  MenuTextHAlignmentCenter = 1,
  MenuTextHAlignmentRight = 2,
};

enum MenuTextVAlignment {
  MenuTextVAlignmentTop = 0,
  MenuTextVAlignmentCenter = 1,
  MenuTextVAlignmentBottom = 2,
};

// The codes of the usual line-break modes of text views.
enum MenuLineBreakMode {
  MenuLineBreakModeWordWrap = 0,
  MenuLineBreakModeCharacterWrap = 1,
  MenuLineBreakModeClip = 2,
  MenuLineBreakModeHeadTruncation = 3,
  MenuLineBreakModeTailTruncation = 4,
  MenuLineBreakModeMiddleTruncation = 5,
};

enum MenuTextEffect {
  MenuTextEffectNone = 0,
  MenuTextEffectOutline = 1,
  MenuTextEffectShadow = 2,
};

// The game value a text shows instead of its fixed text.
enum MenuTextContent {
  MenuTextContentFixed = 0,
  MenuTextContentScore = 1,
  MenuTextContentMoney = 2,
  MenuTextContentPremium = 3,
  MenuTextContentMeters = 4,
  MenuTextContentLevel = 5,
  MenuTextContentXP = 6,
  MenuTextContentPreviousScore = 7,
  MenuTextContentPreviousMoney = 8,
  MenuTextContentPreviousPremium = 9,
  MenuTextContentPreviousMeters = 10,
  MenuTextContentPreviousXP = 11,
  MenuTextContentCustomerMessage = 12,
  MenuTextContentMissionText1 = 13,
  MenuTextContentMissionText2 = 14,
  MenuTextContentMissionText3 = 15,
  MenuTextContentMissionText4 = 16,
};

enum MenuContainerType {
  MenuContainerTypeNone = 0,
  MenuContainerTypeNormal = 1,
  MenuContainerTypeHorizontal = 2,
  MenuContainerTypeVertical = 3,
  MenuContainerTypeHorizontalResize = 4,
  MenuContainerTypeVerticalResize = 5,
};

// 2 is not used.
enum MenuScrollListContent {
  MenuScrollListContentNone = 0,
  MenuScrollListContentShopBuses = 1,
  MenuScrollListContentMinigames = 3,
  MenuScrollListContentDifficulties = 4,
};

// Placement of objects that have a size: absolute in points, relative as fractions.
struct MenuObjectWithSize {
  engine::Size size;
  engine::Size relativeSize;
};

// Placement of objects that have a position: the anchor is a fraction of the built node's size.
struct MenuObjectWithPosition {
  engine::Point anchorPoint;
  engine::Point relativePosition;
  engine::Point position;
};

struct MenuBackground : MenuObjectWithSize, MenuObjectWithPosition {
  MenuBackground();

  std::string image;  // image name of an image background
  int type = MenuBackgroundTypeNone;
  engine::Color4B clearColor{0, 0, 0, 0};
};

struct MenuTarget : MenuObjectWithPosition {
  int type = MenuTargetTypeMenu;
  std::string target;  // name of what the target leads to
};

struct AnimationSequenceElement {
  std::string animation;  // the animation's name in the skeleton file
  bool loop = false;
  float delay = 0;  // seconds
};

struct MenuContainer;

struct MenuElement : MenuObjectWithPosition {
  virtual ~MenuElement() = default;

  device::DeviceType deviceType = device::DeviceTypeAnyDevice;
  std::string name;    // reusable elements are found by it; empty for none
  float rotation = 0;  // degrees
  // The enclosing container, which owns this element; none at the top level.
  std::weak_ptr<MenuContainer> parent;
};

struct MenuTextElement : MenuElement, MenuObjectWithSize {
  bool isTextBox = false;  // laid out in a box of the given size
  std::string text;
  std::string font = "Arial";
  int fontSize = 12;
  engine::Color3B textColor = engine::Color3B::white();
  engine::Color3B secondaryColor = engine::Color3B::white();
  int lineBreakMode = MenuLineBreakModeWordWrap;
  int hAlignment = MenuTextHAlignmentLeft;
  int vAlignment = MenuTextVAlignmentTop;
  int effect = MenuTextEffectNone;
  int content = MenuTextContentFixed;
};

struct MenuAreaButton : MenuElement, MenuObjectWithSize {
  MenuAreaButton();

  int state = 1;
  std::shared_ptr<MenuTarget> target;
};

struct MenuImage : MenuElement {
  std::string image;  // a sprite-frame name
  float scale = 1;
};

struct MenuButton : MenuElement {
  // MenuImage and MenuTextElement entries drawn on the button.
  std::vector<std::shared_ptr<MenuElement>> content;
  float imageScale = 1;
  std::string normalImage, selectedImage, disabledImage;
  engine::Color3B disabledColor = engine::Color3B::white();
  int state = 1;
  std::shared_ptr<MenuTarget> target;
};

struct MenuAnimation : MenuElement {
  std::vector<std::shared_ptr<AnimationSequenceElement>> animationSequence;  // played in order
  float scale = 1;
  std::string animation;  // the skeleton file's path: "Animations/<file>"
};

struct MenuContainer : MenuElement, MenuObjectWithSize {
  std::vector<std::shared_ptr<MenuElement>> children;
  int containerType = MenuContainerTypeNormal;
  float gap = 0;  // space between arranged children
  bool clip = false;
};

// Matches the carousel list's parameters by name; handing them over is a builder's business.
struct MenuScrollList : MenuElement, MenuObjectWithSize {
  engine::Point contentPosition;
  engine::Point contentRelativePosition;
  int content = MenuScrollListContentNone;
  float maxScalingDistance = 50;
  float minScalingDistance = 10;
  float minContentScale = 0.5f;
  float minContentOpacity = 0.5f;  // fraction
  float springLength = 50;
  float visibleDistance = 100;
  float contentScale = 1;
  float objectDistance = 50;
  bool vertical = false;
};

struct Menu {
  std::string name;  // its key in the loader's result
  std::shared_ptr<MenuBackground> bg;
  std::vector<std::shared_ptr<MenuElement>> elements;  // top level, in file order
  std::vector<std::string> atlases;                    // texture atlases the menu needs, in file order
};

}  // namespace framework::menu
