/*
 * Tests MenuLoader, which parses menu description XML into Menu models keyed by menu name. The
 * tests cover element kinds and their attributes, device words, word tables, the shapes of numeric
 * attributes, the reusable-elements block and its reuse across loads, unreadable and broken files,
 * and entity declarations. Fixture files are read with loadMenuDataFromXML, which returns an
 * optional map. Strings are read with loadMenuData, often through menuWith, which wraps the
 * content in a single menu named "M". Logged errors are captured with LogCapture and compared in
 * full, so each expected log vector also asserts that nothing else was logged. A loader keeps the
 * reusable block of its first load, so tests that need a fresh block make their own loader.
 */
#include "framework/menu/menu_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/log_capture.h"

namespace {

// Directory prefix for the fixture files, taken from the ZORPA_TEST_FIXTURES macro.
const std::string kFixtures = ZORPA_TEST_FIXTURES;

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<framework::menu::MenuElement>& element) {
  // On a wrong or null element this reports a non-fatal failure naming the element and returns
  // null.
  auto typed = std::dynamic_pointer_cast<T>(element);
  EXPECT_NE(typed, nullptr) << "element \"" << (element ? element->name : "null") << "\" has another kind";
  return typed;
}

// The menu "M" of a document holding just it, with `content` inside.
std::shared_ptr<framework::menu::Menu> menuWith(const std::string& content) {
  // A new loader per call, so every case starts with no reusable block.
  framework::menu::MenuLoader loader;
  framework::menu::XmlParseError error;
  auto menus = loader.loadMenuData("<m><menu name=\"M\">" + content + "</menu></m>", &error);
  EXPECT_EQ(error.message, "") << content;
  // Falls back to an empty Menu when "M" is missing, so the checks fail on their expectations
  // rather than on a null menu.
  return menus.count("M") ? menus.at("M") : std::make_shared<framework::menu::Menu>();
}

TEST(MenuLoaderTest, FullDescriptionBuildsEveryElementAndAttribute) {
  framework::menu::MenuLoader loader;
  testing_support::LogCapture log;
  framework::menu::XmlParseError error;
  auto menus = loader.loadMenuDataFromXML(kFixtures + "/menus_full.xml", &error);
  // The optional is empty only when no path is given at all; see MissingEmptyAndBrokenFiles.
  ASSERT_TRUE(menus.has_value());
  EXPECT_EQ(error.message, "");
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  // The three menus are Main, Options and Twice.
  ASSERT_EQ(menus->size(), 3u) << "the unnamed menu is not returned";

  const auto& main = menus->at("Main");
  EXPECT_EQ(main->name, "Main");
  EXPECT_EQ(main->atlases, (std::vector<std::string>{"menu_ui", "icons.plist"}));
  ASSERT_NE(main->bg, nullptr);
  EXPECT_EQ(main->bg->type, framework::menu::MenuBackgroundTypeMainMenu);
  EXPECT_EQ(main->bg->image, "bg_main.png");
  EXPECT_EQ(main->bg->clearColor, (engine::Color4B{10, 20, 30, 255}));
  EXPECT_EQ(main->bg->size, (engine::Size{320, 480}));
  EXPECT_EQ(main->bg->relativeSize, (engine::Size{1, 1}));
  EXPECT_EQ(main->bg->anchorPoint, (engine::Point{0, 1}));
  EXPECT_EQ(main->bg->relativePosition, (engine::Point{0.25f, 0.75f}));
  EXPECT_EQ(main->bg->position, (engine::Point{1, 2}));

  ASSERT_EQ(main->elements.size(), 6u);
  auto outer = as<framework::menu::MenuContainer>(main->elements[0]);
  EXPECT_EQ(outer->containerType, framework::menu::MenuContainerTypeVertical);
  EXPECT_EQ(outer->relativeSize, (engine::Size{0.5f, 0.8f}));
  EXPECT_EQ(outer->deviceType, device::DeviceTypeTallPhone);
  EXPECT_FLOAT_EQ(outer->rotation, 15);
  // A top-level element of a menu has no parent.
  EXPECT_EQ(outer->parent.lock(), nullptr);
  ASSERT_EQ(outer->children.size(), 1u);

  auto row = as<framework::menu::MenuContainer>(outer->children[0]);
  EXPECT_EQ(row->name, "row");
  EXPECT_EQ(row->containerType, framework::menu::MenuContainerTypeHorizontal);
  EXPECT_EQ(row->size, (engine::Size{200, 50}));
  EXPECT_FALSE(row->clip);
  EXPECT_EQ(row->parent.lock(), outer);
  ASSERT_EQ(row->children.size(), 4u);

  auto play = as<framework::menu::MenuAreaButton>(row->children[0]);
  EXPECT_EQ(play->size, (engine::Size{80, 30}));
  EXPECT_EQ(play->parent.lock(), row);
  ASSERT_NE(play->target, nullptr);
  EXPECT_EQ(play->target->type, framework::menu::MenuTargetTypeStartGame);
  EXPECT_EQ(play->target->target, "level1");
  EXPECT_EQ(play->target->anchorPoint, (engine::Point{0.5f, 0.5f}));
  EXPECT_EQ(play->target->relativePosition, (engine::Point{0.1f, 0.2f}));
  EXPECT_EQ(play->target->position, (engine::Point{7, 8}));

  auto options = as<framework::menu::MenuButton>(row->children[1]);
  EXPECT_EQ(options->deviceType, device::DeviceTypeTablet);
  EXPECT_FLOAT_EQ(options->rotation, -5);
  EXPECT_EQ(options->anchorPoint, (engine::Point{1, 0}));
  EXPECT_EQ(options->relativePosition, (engine::Point{0.3f, 0.4f}));
  EXPECT_EQ(options->position, (engine::Point{11, 12}));
  EXPECT_EQ(options->target->type, framework::menu::MenuTargetTypeSubMenu);
  EXPECT_EQ(options->target->target, "Options");
  EXPECT_FLOAT_EQ(options->imageScale, 1.5f);
  EXPECT_EQ(options->normalImage, "btn.png");
  EXPECT_EQ(options->selectedImage, "btn_on.png");
  EXPECT_EQ(options->disabledImage, "btn_off.png");
  ASSERT_EQ(options->content.size(), 2u);
  auto icon = as<framework::menu::MenuImage>(options->content[0]);
  EXPECT_EQ(icon->image, "gear.png");
  EXPECT_FLOAT_EQ(icon->scale, 0.5f);
  // Content inside a button takes the container that is open around the button (row) as its
  // parent, not the button.
  EXPECT_EQ(icon->parent.lock(), row) << "button content takes the open container as parent";
  auto caption = as<framework::menu::MenuTextElement>(options->content[1]);
  EXPECT_EQ(caption->text, "Options");
  EXPECT_EQ(caption->font, "Gomo");
  EXPECT_EQ(caption->fontSize, 18);
  EXPECT_EQ(caption->textColor, (engine::Color3B{255, 128, 0}));
  EXPECT_EQ(caption->secondaryColor, (engine::Color3B{1, 2, 3}));
  // The fixture gives both spellings of each alignment; the shorter attribute name is read last or
  // wins.
  EXPECT_EQ(caption->hAlignment, framework::menu::MenuTextHAlignmentRight) << "align wins over alignment";
  EXPECT_EQ(caption->vAlignment, framework::menu::MenuTextVAlignmentBottom) << "valign wins over verticalalignment";
  EXPECT_EQ(caption->lineBreakMode, framework::menu::MenuLineBreakModeTailTruncation);
  EXPECT_EQ(caption->effect, framework::menu::MenuTextEffectOutline);
  EXPECT_EQ(caption->content, framework::menu::MenuTextContentPreviousScore);
  EXPECT_FALSE(caption->isTextBox);

  auto plain = as<framework::menu::MenuButton>(row->children[2]);
  // This button's image comes from a <normal> tag directly inside it.
  EXPECT_EQ(plain->normalImage, "plain.png") << "<normal> directly inside a button";
  EXPECT_EQ(plain->target, nullptr);

  auto logo = as<framework::menu::MenuImage>(row->children[3]);
  EXPECT_EQ(logo->name, "logo");
  EXPECT_EQ(logo->image, "logo.png");
  EXPECT_FLOAT_EQ(logo->scale, 0.75f);
  EXPECT_EQ(logo->position, (engine::Point{4, 5}));
  // logo is inserted into row by name from the reusable block, so it keeps the null parent of the
  // block's top level.
  EXPECT_EQ(logo->parent.lock(), nullptr) << "an inserted element keeps the parent it was defined with";

  auto box = as<framework::menu::MenuTextElement>(main->elements[1]);
  EXPECT_TRUE(box->isTextBox);
  // A text box's text is kept as written, leading and trailing blanks and the newline included.
  EXPECT_EQ(box->text, "  two\n lines  ");
  EXPECT_EQ(box->hAlignment, framework::menu::MenuTextHAlignmentCenter);
  auto label = as<framework::menu::MenuTextElement>(main->elements[2]);
  EXPECT_FALSE(label->isTextBox);
  EXPECT_EQ(label->size, (engine::Size{100, 40}));

  auto ninja = as<framework::menu::MenuAnimation>(main->elements[3]);
  EXPECT_EQ(ninja->animation, "Animations/ninja.json");
  EXPECT_FLOAT_EQ(ninja->scale, 0.5f);
  ASSERT_EQ(ninja->animationSequence.size(), 2u);
  EXPECT_EQ(ninja->animationSequence[0]->animation, "idle");
  EXPECT_TRUE(ninja->animationSequence[0]->loop);
  EXPECT_FLOAT_EQ(ninja->animationSequence[0]->delay, 0.5f);
  EXPECT_EQ(ninja->animationSequence[1]->animation, "jump");
  EXPECT_FALSE(ninja->animationSequence[1]->loop);
  EXPECT_FLOAT_EQ(ninja->animationSequence[1]->delay, 0);

  auto carousel = as<framework::menu::MenuScrollList>(main->elements[4]);
  EXPECT_EQ(carousel->size, (engine::Size{300, 120}));
  EXPECT_EQ(carousel->contentRelativePosition, (engine::Point{0.5f, 0.5f}));
  EXPECT_EQ(carousel->contentPosition, (engine::Point{3, 4}));
  EXPECT_EQ(carousel->content, framework::menu::MenuScrollListContentMinigames);
  EXPECT_FLOAT_EQ(carousel->minContentScale, 0.4f);
  EXPECT_FLOAT_EQ(carousel->minContentOpacity, 0.3f);
  EXPECT_FLOAT_EQ(carousel->springLength, 40);
  EXPECT_FLOAT_EQ(carousel->visibleDistance, 150);
  EXPECT_FLOAT_EQ(carousel->contentScale, 1.2f);
  EXPECT_FLOAT_EQ(carousel->objectDistance, 80);
  EXPECT_TRUE(carousel->vertical);
  EXPECT_FLOAT_EQ(carousel->minScalingDistance, 10);
  EXPECT_FLOAT_EQ(carousel->maxScalingDistance, 60);

  auto footer = as<framework::menu::MenuContainer>(main->elements[5]);
  // Closing the containers hands later elements back to the menu's own list, so footer is a
  // top-level element again.
  EXPECT_EQ(footer->name, "footer") << "a container closing restores the menu's own list";
  EXPECT_EQ(footer->containerType, framework::menu::MenuContainerTypeHorizontalResize);
  EXPECT_FLOAT_EQ(footer->gap, 6);
  EXPECT_TRUE(footer->clip);
  EXPECT_EQ(footer->size, (engine::Size{300, 40}));
  ASSERT_EQ(footer->children.size(), 1u);
  EXPECT_EQ(as<framework::menu::MenuTextElement>(footer->children[0])->parent.lock(), footer);

  const auto& optionsMenu = menus->at("Options");
  EXPECT_EQ(optionsMenu->bg->type, framework::menu::MenuBackgroundTypeImage);
  EXPECT_EQ(optionsMenu->bg->clearColor, (engine::Color4B{255, 0, 0, 128}));
  EXPECT_EQ(optionsMenu->bg->image, "bg_options.png");
  ASSERT_EQ(optionsMenu->elements.size(), 3u);
  // Both menus hold the very same pointer from the reusable block.
  EXPECT_EQ(optionsMenu->elements[0], row->children[3]) << "a reusable element is shared, not copied";
  auto single = as<framework::menu::MenuScrollList>(optionsMenu->elements[1]);
  EXPECT_FLOAT_EQ(single->minScalingDistance, 25);
  EXPECT_FLOAT_EQ(single->maxScalingDistance, 120);
  auto none = as<framework::menu::MenuScrollList>(optionsMenu->elements[2]);
  EXPECT_FLOAT_EQ(none->minScalingDistance, 10);
  EXPECT_FLOAT_EQ(none->maxScalingDistance, 90) << "without scalingdistance the maximum is the visible distance";

  // Twice is defined twice; the later definition replaces the earlier one in the map.
  EXPECT_EQ(menus->at("Twice")->atlases, std::vector<std::string>{"second"}) << "a later menu of one name wins";
}

// The device words of a description choose, through the device service, the elements each device shows.
TEST(MenuLoaderTest, DeviceWordsSelectElementsPerDevice) {
  testing_support::LogCapture log;
  auto menu = menuWith(
      "<image name=\"short\" device=\"iphoneshort\"/><image name=\"tall\" device=\"iphonelong\"/>"
      "<image name=\"tablet\" device=\"ipad\"/><image name=\"notshort\" device=\"notiphoneshort\"/>"
      "<image name=\"nottall\" device=\"notiphonetall\"/><image name=\"phone\" device=\"iphone\"/>"
      "<image name=\"every\"/><image name=\"nowhere\" device=\"watch\"/>");
  // Collects, in document order, the names of the elements that the given device accepts.
  const auto shownOn = [&](const device::GuiManager& device) {
    std::string names;
    for (const auto& element : menu->elements) {
      if (device.deviceType(element->deviceType)) names += element->name + " ";
    }
    return names;
  };
  // A 320x480 phone is the short kind: it shows short, nottall, phone and every. The negated words
  // match every device except the one they name.
  EXPECT_EQ(shownOn(device::GuiManager(false, {320, 480})), "short nottall phone every ");
  EXPECT_EQ(shownOn(device::GuiManager(false, {320, 568})), "tall notshort phone every ");
  EXPECT_EQ(shownOn(device::GuiManager(true, {768, 1024})), "tablet notshort nottall every ");
  // The unknown word "watch" logs one error. Its element appears on none of the three devices.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: No device type found for name: watch"});
}

TEST(MenuLoaderTest, NewModelsHaveTheirDefaults) {
  framework::menu::MenuTextElement text;
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(text.font, "Arial");
  EXPECT_EQ(text.fontSize, 12);
  EXPECT_EQ(text.textColor, engine::Color3B::white());
  EXPECT_EQ(text.secondaryColor, engine::Color3B::white());
  EXPECT_EQ(text.hAlignment, framework::menu::MenuTextHAlignmentLeft);
  EXPECT_EQ(text.vAlignment, framework::menu::MenuTextVAlignmentTop);
  EXPECT_EQ(text.deviceType, device::DeviceTypeAnyDevice);
  EXPECT_EQ(text.anchorPoint, (engine::Point{0, 0}));
  // (-1, -1) is also what malformed width and height leave behind in AttributeShapes.
  EXPECT_EQ(framework::menu::MenuAreaButton().size, (engine::Size{-1, -1}));
  framework::menu::MenuScrollList list;
  EXPECT_FLOAT_EQ(list.visibleDistance, 100);
  EXPECT_FLOAT_EQ(list.minScalingDistance, 10);
  // The list's maximum default is 50, even though its visible distance defaults to 100.
  EXPECT_FLOAT_EQ(list.maxScalingDistance, 50);
  EXPECT_FLOAT_EQ(list.minContentScale, 0.5f);
  EXPECT_FLOAT_EQ(list.minContentOpacity, 0.5f);
  framework::menu::MenuBackground background;
  EXPECT_EQ(background.relativeSize, (engine::Size{1, 1}));
  EXPECT_EQ(background.anchorPoint, (engine::Point{0.5f, 0.5f}));
  EXPECT_EQ(background.relativePosition, (engine::Point{0.5f, 0.5f}));
  EXPECT_EQ(background.clearColor, (engine::Color4B{0, 0, 0, 0}));
  EXPECT_EQ(framework::menu::MenuTarget().type, framework::menu::MenuTargetTypeMenu);
  EXPECT_EQ(framework::menu::MenuContainer().containerType, framework::menu::MenuContainerTypeNormal);
}

// One element per case, checked on the menu that holds it.
struct ShapeCase {
  const char* what;
  std::string content;
  std::function<void(const framework::menu::Menu&)> check;
};

TEST(MenuLoaderTest, AttributeShapes) {
  // Builds a check that compares the size of the first element, read as an area button.
  const auto areaSize = [](engine::Size expected) {
    return [expected](const framework::menu::Menu& menu) {
      EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuAreaButton>(menu.elements.at(0))->size, expected);
    };
  };
  const auto firstText = [](const framework::menu::Menu& menu) {
    return std::dynamic_pointer_cast<framework::menu::MenuTextElement>(menu.elements.at(0));
  };
  // Sizes need both width and height, and a negative part counts as missing; size wins over the
  // separate parts. Pairs are split on single blanks, so "3  4" gives three pieces ("3", "", "4")
  // and is refused, as is "3 4 5". Each piece is read by its leading number: "12abc" gives 12 and
  // "x" gives 0.
  const ShapeCase cases[] = {
      {"width without height", "<areabutton width=\"10\"/>", areaSize({-1, -1})},
      {"negative width", "<areabutton width=\"-1\" height=\"5\"/>", areaSize({-1, -1})},
      {"width and height", "<areabutton width=\"10\" height=\"0\"/>", areaSize({10, 0})},
      {"size wins", "<areabutton width=\"10\" height=\"5\" size=\"3 4\"/>", areaSize({3, 4})},
      {"double blank in a pair", "<areabutton size=\"3  4\"/>", areaSize({-1, -1})},
      {"three pieces for a pair", "<areabutton size=\"3 4 5\"/>", areaSize({-1, -1})},
      {"leading-number parse", "<areabutton size=\"12abc x\"/>", areaSize({12, 0})},
      {"relative parts and pair",
       "<areabutton relativewidth=\"0.5\" relativeheight=\"0.25\"/><areabutton relativewidth=\"0.5\" "
       "relativeheight=\"0.25\" relativesize=\"0.1 0.2\"/>",
       [](const framework::menu::Menu& menu) {
         EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuAreaButton>(menu.elements.at(0))->relativeSize,
                   (engine::Size{0.5f, 0.25f}));
         EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuAreaButton>(menu.elements.at(1))->relativeSize,
                   (engine::Size{0.1f, 0.2f}));
       }},
      {"background colour with double blank", "<background color=\"255 0  7\"/>",
       [](const framework::menu::Menu& menu) {
         // The double blank gives four pieces, "255", "0", "" and "7". The empty piece reads as 0,
         // and a fourth piece is read as alpha.
         EXPECT_EQ(menu.bg->clearColor, (engine::Color4B{255, 0, 0, 7}));
       }},
      {"background colour of two pieces", "<background color=\"255 0\"/>",
       [](const framework::menu::Menu& menu) {
         // Two pieces are too few, so the default (0, 0, 0, 0) stays.
         EXPECT_EQ(menu.bg->clearColor, (engine::Color4B{0, 0, 0, 0}));
       }},
      {"low eight bits of a component", "<background color=\"300 -1 0\"/>",
       [](const framework::menu::Menu& menu) {
         // Only the low eight bits are kept: 300 & 255 = 44, and -1 becomes 255. With three
         // pieces, alpha is 255.
         EXPECT_EQ(menu.bg->clearColor, (engine::Color4B{44, 255, 0, 255}));
       }},
      {"four-piece text colour ignored", "<text color=\"1 2 3 4\"/>",
       [&](const framework::menu::Menu& menu) { EXPECT_EQ(firstText(menu)->textColor, engine::Color3B::white()); }},
      {"numbers", "<text fontsize=\"12.9abc\" rotation=\" 7.5\"/>",
       [&](const framework::menu::Menu& menu) {
         // The font size is taken as an integer, so "12.9abc" gives 12. The leading blank in "
         // 7.5" is skipped.
         EXPECT_EQ(firstText(menu)->fontSize, 12);
         EXPECT_FLOAT_EQ(firstText(menu)->rotation, 7.5f);
       }},
      {"relativesize makes a text box", "<text relativesize=\"1 1\"/>",
       [&](const framework::menu::Menu& menu) { EXPECT_TRUE(firstText(menu)->isTextBox); }},
      {"malformed size still makes a text box", "<text size=\"1\"/>",
       [&](const framework::menu::Menu& menu) {
         // A size attribute makes a text box even when it cannot be read; the size then stays (0,
         // 0).
         EXPECT_TRUE(firstText(menu)->isTextBox);
         EXPECT_EQ(firstText(menu)->size, (engine::Size{0, 0}));
       }},
      {"text with a child element keeps the empty text", "<text>before<b/>after</text>",
       [&](const framework::menu::Menu& menu) { EXPECT_EQ(firstText(menu)->text, ""); }},
      {"entities and CDATA are text", "<text>a &amp; b<![CDATA[ <c>]]></text>",
       [&](const framework::menu::Menu& menu) { EXPECT_EQ(firstText(menu)->text, "a & b <c>"); }},
      {"scaling distance without a maximum", "<scrolllist scalingdistance=\"-5\"/>",
       [](const framework::menu::Menu& menu) {
         auto list = std::dynamic_pointer_cast<framework::menu::MenuScrollList>(menu.elements.at(0));
         // A single scalingdistance of -5 gives a minimum of 0 and a maximum of 5.
         EXPECT_FLOAT_EQ(list->minScalingDistance, 0);
         EXPECT_FLOAT_EQ(list->maxScalingDistance, 5);
       }},
      {"background below depth 3 ignored", "<elements><background type=\"border\">x.png</background></elements>",
       [](const framework::menu::Menu& menu) { EXPECT_EQ(menu.bg, nullptr); }},
      {"atlas below depth 3 ignored", "<elements><atlas>deep</atlas></elements><atlas>top</atlas>",
       [](const framework::menu::Menu& menu) { EXPECT_EQ(menu.atlases, std::vector<std::string>{"top"}); }},
      {"unknown wrapper still reads its children", "<foo><image>x.png</image></foo>",
       [](const framework::menu::Menu& menu) {
         // An unknown tag creates no element, but elements inside it are still read into the open
         // list.
         ASSERT_EQ(menu.elements.size(), 1u);
         EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuImage>(menu.elements[0])->image, "x.png");
       }},
      {"target outside a button ignored", "<target type=\"close\">x</target><image>a.png</image>",
       [](const framework::menu::Menu& menu) { EXPECT_EQ(menu.elements.size(), 1u); }},
      {"selected outside images ignored", "<button><selected>s.png</selected></button>",
       [](const framework::menu::Menu& menu) {
         // <selected> counts only inside a button's images, so the button's selected image stays
         // empty.
         EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuButton>(menu.elements.at(0))->selectedImage, "");
       }},
      {"image inside an area button ignored", "<areabutton><image>a.png</image></areabutton>",
       [](const framework::menu::Menu& menu) { EXPECT_EQ(menu.elements.size(), 1u); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own capture; none of these shapes logs an error.
    testing_support::LogCapture log;
    c.check(*menuWith(c.content));
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(MenuLoaderTest, WordAttributesGoThroughTheirTables) {
  testing_support::LogCapture log;
  auto menu = menuWith(
      "<background type=\"worldmap\"/><elements type=\"grid\" clip=\"maybe\"/>"
      "<button><target type=\"nowhere\"/></button><text align=\"middle\" effect=\"shadow\" content=\"money\"/>"
      "<scrolllist content=\"shopbuses\" vertical=\"no\"/>"
      "<animatedobject><sequence><animation loop=\"always\"/></sequence></animatedobject>");
  // Known words map through their tables: worldmap, shadow, money and shopbuses; vertical="no" is
  // a valid boolean.
  EXPECT_EQ(menu->bg->type, framework::menu::MenuBackgroundTypeWorldMap);
  // An unknown container word logs an error and gives the None type. An unknown target word does
  // the same for the target.
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuContainer>(menu->elements.at(0))->containerType,
            framework::menu::MenuContainerTypeNone);
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuButton>(menu->elements.at(1))->target->type,
            framework::menu::MenuTargetTypeNone);
  auto text = std::dynamic_pointer_cast<framework::menu::MenuTextElement>(menu->elements.at(2));
  // The unknown "middle" logs an error and still leaves the alignment at Center.
  EXPECT_EQ(text->hAlignment, framework::menu::MenuTextHAlignmentCenter);
  EXPECT_EQ(text->effect, framework::menu::MenuTextEffectShadow);
  EXPECT_EQ(text->content, framework::menu::MenuTextContentMoney);
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuScrollList>(menu->elements.at(3))->content,
            framework::menu::MenuScrollListContentShopBuses);
  // The errors appear in document order: one per unknown word, including the two booleans "maybe"
  // and "always".
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "#Error: No element container type found for name: grid",
                             "#Error: No boolean value found for name: maybe",
                             "#Error: No menu target type found for name: nowhere",
                             "#Error: No text alignment found for name: middle",
                             "#Error: No boolean value found for name: always",
                         }));
}

TEST(MenuLoaderTest, ReusableBlockErrors) {
  framework::menu::MenuLoader loader;
  testing_support::LogCapture log;
  auto menus = loader.loadMenuData(
      "<m><menu name=\"Early\"><reusableelement>logo</reusableelement></menu>"
      "<reusableelements><image name=\"logo\">a.png</image></reusableelements>"
      "<reusableelements><image name=\"logo\">b.png</image><menu name=\"Inside\"/></reusableelements>"
      "<menu name=\"Late\"><reusableelement>logo</reusableelement></menu></m>");
  // Early refers to logo before any block exists. This logs the first error and inserts nothing.
  EXPECT_TRUE(menus.at("Early")->elements.empty());
  // The second block is refused with the second error. Its b.png image is read neither into the
  // block nor as menu content.
  ASSERT_EQ(menus.at("Late")->elements.size(), 1u) << "the second block's image is not read as content";
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuImage>(menus.at("Late")->elements[0])->image, "a.png");
  // A menu inside the refused block is still parsed and returned.
  EXPECT_TRUE(menus.count("Inside")) << "a menu inside a refused block is still a menu";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: No reusable elements defined in menus.xml",
                                                   "#Error: More than one <reusableelements> tag in menus.xml"}));
}

TEST(MenuLoaderTest, SecondLoadKeepsTheFirstBlock) {
  framework::menu::MenuLoader loader;
  auto first = loader.loadMenuDataFromXML(kFixtures + "/menus_full.xml");
  testing_support::LogCapture log;
  // The second load on the same loader finds that the loader already has a block, so it logs the
  // error and refuses the file's block.
  auto second = loader.loadMenuDataFromXML(kFixtures + "/menus_full.xml");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: More than one <reusableelements> tag in menus.xml"});
  EXPECT_NE(first->at("Main"), second->at("Main")) << "each load makes new menus";
  // The menus are new objects, but references by name resolve to the elements kept from the first
  // load.
  EXPECT_EQ(first->at("Options")->elements[0], second->at("Options")->elements[0])
      << "names resolve against the block of the first load";
}

TEST(MenuLoaderTest, MissingEmptyAndBrokenFiles) {
  framework::menu::MenuLoader loader;
  {
    testing_support::LogCapture log;
    // An empty path returns no optional at all, only a log line.
    EXPECT_FALSE(loader.loadMenuDataFromXML({}).has_value());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: No file found for menu data"});
  }
  {
    testing_support::LogCapture log;
    framework::menu::XmlParseError error;
    // A file that cannot be read fails like a broken one: no menus, and its error.
    const auto menus = loader.loadMenuDataFromXML(kFixtures + "/no_such_menus.xml", &error);
    ASSERT_TRUE(menus.has_value());
    // An unreadable file returns an empty map. It sets the error message and logs the file name
    // and then the reason.
    EXPECT_TRUE(menus->empty());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"In " + kFixtures + "/no_such_menus.xml:",
                                        "Error on XML Parse: cannot read the file: No such file or directory"}));
    EXPECT_NE(error.message, "") << "an unreadable file is no success";
  }
  {
    testing_support::LogCapture log;
    framework::menu::XmlParseError error;
    auto menus = loader.loadMenuDataFromXML(kFixtures + "/menus_empty.xml", &error);
    ASSERT_TRUE(menus.has_value());
    EXPECT_TRUE(menus->empty());
    EXPECT_NE(error.message, "");
    // For a file with no content, the second log line is the error's own localized description.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"In " + kFixtures + "/menus_empty.xml:",
                                                     "Error on XML Parse: " + error.localizedDescription()}));
  }
  {
    testing_support::LogCapture log;
    framework::menu::XmlParseError error;
    auto menus = loader.loadMenuDataFromXML(kFixtures + "/menus_truncated.xml", &error);
    ASSERT_TRUE(menus.has_value());
    // Menus read before the parse error are kept, along with the one still open at it; error.line
    // gives the line where parsing stopped.
    ASSERT_EQ(menus->size(), 2u) << "menus read before the error, and the one open at it";
    EXPECT_EQ(menus->at("Whole")->atlases, std::vector<std::string>{"a"});
    EXPECT_EQ(menus->at("Broken")->atlases, std::vector<std::string>{"b"});
    EXPECT_EQ(error.line, 7);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"In " + kFixtures + "/menus_truncated.xml:",
                                                     "Error on XML Parse: mismatched tag at line 7, column 4"}));
  }
}

TEST(MenuLoaderTest, StrayTagsDoNotCloseWhatTheyDidNotOpen) {
  testing_support::LogCapture log;
  auto menu = menuWith(
      "<elements name=\"box\"><menu name=\"Nested\"><atlas>n</atlas></menu><reusableelements/>"
      "<image>a.png</image></elements>"
      "<button name=\"b\"><button name=\"inner\"/><normal>n.png</normal></button><image>z.png</image>");
  // The three elements are box, b and z.png. The nested menu and the inner block open nothing, so
  // "n" reaches no atlas list. The inner button is not an element, and the following <normal>
  // still goes to b. After the stray closing tags, z.png lands at the menu's top level.
  ASSERT_EQ(menu->elements.size(), 3u);
  auto box = std::dynamic_pointer_cast<framework::menu::MenuContainer>(menu->elements[0]);
  ASSERT_EQ(box->children.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuImage>(box->children[0])->image, "a.png");
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuButton>(menu->elements[1])->normalImage, "n.png");
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuImage>(menu->elements[2])->image, "z.png");
  EXPECT_TRUE(menu->atlases.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(MenuLoaderTest, ReusableBlockCannotGrowIntoItselfOrTouchMenus) {
  framework::menu::MenuLoader loader;
  testing_support::LogCapture log;
  auto menus = loader.loadMenuData(
      "<m><menu name=\"Before\"/>"
      "<reusableelements><atlas>stray</atlas><background>stray.png</background>"
      "<image name=\"logo\">a.png</image><reusableelement>logo</reusableelement>"
      "<elements "
      "name=\"loop\"><reusableelement>loop</reusableelement><reusableelement>logo</reusableelement></elements>"
      "</reusableelements>"
      "<menu name=\"After\"><reusableelement>loop</reusableelement></menu></m>");
  // The atlas and background inside the block do not attach to Before, the last menu read.
  EXPECT_TRUE(menus.at("Before")->atlases.empty());
  EXPECT_EQ(menus.at("Before")->bg, nullptr);
  // The block holds logo, logo inserted once by name, and the loop container. loop's reference to
  // itself is refused with the only logged error.
  ASSERT_EQ(loader.reusableElements()->size(), 3u) << "logo, logo again, loop";
  auto loop = std::dynamic_pointer_cast<framework::menu::MenuContainer>(menus.at("After")->elements.at(0));
  // The block holds the logo twice, so inserting it by name adds it twice; the container is not among them.
  ASSERT_EQ(loop->children.size(), 2u);
  EXPECT_EQ(loop->children[0], loader.reusableElements()->at(0));
  EXPECT_EQ(loop->children[1], loader.reusableElements()->at(0));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: Reusable element loop cannot be inserted into itself"});
}

TEST(MenuLoaderTest, InsertionsIntoTheReusableBlockGrowItOneElementAtATime) {
  // Each insertion used to add every element of the name, doubling them: 40 lines made 2^40 (found by fuzzing).
  std::string document = "<m><reusableelements><image name=\"logo\">a.png</image>";
  for (int i = 0; i < 40; ++i) document += "<reusableelement>logo</reusableelement>";
  document += "</reusableelements><menu name=\"Main\"><reusableelement>logo</reusableelement></menu></m>";
  framework::menu::MenuLoader loader;
  const auto menus = loader.loadMenuData(document);
  // 1 + 40 = 41: inside the block each insertion adds one logo. Main's single reference then
  // inserts every block element named logo, so it gets all 41.
  EXPECT_EQ(loader.reusableElements()->size(), 41u);
  EXPECT_EQ(menus.at("Main")->elements.size(), 41u);
}

TEST(MenuLoaderTest, EntitiesCannotReachOutOrExplode) {
  framework::menu::MenuLoader loader;
  framework::menu::XmlParseError error;
  auto external = loader.loadMenuData(
      "<!DOCTYPE m [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
      "<m><menu name=\"M\"><text>&secret;</text></menu></m>",
      &error);
  // The text element is still built, and the external entity reference leaves its text empty.
  ASSERT_EQ(external.at("M")->elements.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<framework::menu::MenuTextElement>(external.at("M")->elements[0])->text, "")
      << "an external entity is never loaded";

  // Ten levels: a is 10 characters and each later level holds ten references to the one before, so
  // &j; would expand to 10^10 characters.
  std::string bomb = "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">";
  for (char level = 'b'; level <= 'j'; ++level) {
    const std::string previous(1, static_cast<char>(level - 1));
    bomb += std::string("<!ENTITY ") + level + " \"";
    for (int i = 0; i < 10; ++i) bomb += "&" + previous + ";";
    bomb += "\">";
  }
  bomb += "]><m><menu name=\"M\"><text>&j;</text></menu></m>";
  testing_support::LogCapture log;
  framework::menu::XmlParseError bombError;
  // The capture keeps the parser's log out of the output; the error message is what the test
  // checks.
  loader.loadMenuData(bomb, &bombError);
  EXPECT_NE(bombError.message, "") << "the expansion must be refused";
}

// A file that broke off inside <elements> leaves that container open; the next load on the same loader must not
// hang its top-level elements, in a menu or in the reusable block, under it.
TEST(MenuLoaderTest, AContainerLeftOpenByABrokenFileIsNoParentInTheNextLoad) {
  struct Case {
    const char* name;
    const char* document;
  } cases[] = {
      {"menu", "<m><menu name=\"M\"><image name=\"top\">t.png</image></menu></m>"},
      {"reusable block", "<m><reusableelements><image name=\"top\">t.png</image></reusableelements></m>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loader per case: the broken file must be its first load, so the container it leaves
    // open belongs to this loader.
    framework::menu::MenuLoader loader;
    {
      // Discards the parse error log of the broken file; that log is checked elsewhere.
      testing_support::LogCapture quiet;
      ASSERT_TRUE(loader.loadMenuDataFromXML(kFixtures + "/menus_truncated.xml").has_value());
    }
    framework::menu::XmlParseError error;
    const auto menus = loader.loadMenuData(c.document, &error);
    ASSERT_EQ(error.message, "");
    // The menu case looks at M's elements. The block case has no menu, so it looks at the loader's
    // reusable block.
    const auto* top = menus.count("M") ? &menus.at("M")->elements : loader.reusableElements().get();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->size(), 1u);
    EXPECT_EQ(top->front()->name, "top");
    // Had the container from the broken load stayed open, "top" would have been hung under it and
    // would have a parent here.
    EXPECT_EQ(top->front()->parent.lock(), nullptr);
  }
}

}  // namespace
