// Menu buttons with a label: where the label sits, its press offset from wherever it is, its colours while
// disabled, the icon, and a press through the engine's menu.
#include "framework/menu/label_menu_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "support/log_capture.h"

namespace {

// A sprite whose only set property is its content size. Every item below uses 100x40 images, whose
// centre is (50, 20).
std::shared_ptr<engine::Sprite> image(float width, float height) {
  auto sprite = engine::Sprite::create();
  sprite->setContentSize({width, height});
  return sprite;
}

std::shared_ptr<engine::LabelTTF> label(const std::string& text) { return engine::LabelTTF::create(text, "Arial", 12); }

TEST(LabelMenuItemTest, LabelSitsOnTheImageAndFollowsTheItem) {
  // The label is centred on the normal image: (100 / 2, 40 / 2) = (50, 20).
  auto plain = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Play"), image(100, 40), image(100, 40));
  auto withIcon = framework::menu::LabelAndNodeMenuItem::itemFromLabel(label("Shop"), image(100, 40), image(100, 40),
                                                                       nullptr, engine::Sprite::create());
  // With no images the item has no size, so the label sits at the origin.
  auto noImage = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("?"), nullptr, nullptr);
  EXPECT_EQ(plain->label()->position(), (engine::Point{50, 20}));
  // 50 + 100 / 10 = 60.
  EXPECT_EQ(withIcon->label()->position(), (engine::Point{60, 20})) << "shifted a tenth of the item's width";
  EXPECT_EQ(withIcon->icon()->position(), (engine::Point{20, 20}));
  EXPECT_EQ(noImage->label()->position(), (engine::Point{0, 0}));

  // The label's position is in the item's own space and the label is a child of the item, so
  // moving the item leaves the label at (50, 20).
  plain->setPosition(200, 300);
  EXPECT_EQ(plain->label()->position(), (engine::Point{50, 20}));
  EXPECT_EQ(plain->label()->parent(), plain.get());

  // A new text is centred again; a new label replaces the old one.
  plain->label()->setPosition(0, 0);
  // setString re-centres the label even after it was placed by hand at (0, 0).
  plain->setString("Play again");
  EXPECT_EQ(plain->label()->string(), "Play again");
  EXPECT_EQ(plain->label()->position(), (engine::Point{50, 20}));
  auto old = plain->label();
  // setLabel detaches the old label, so its parent becomes null, and centres the new one.
  plain->setLabel(label("Quit"));
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(plain->label()->parent(), plain.get());
  EXPECT_EQ(plain->label()->position(), (engine::Point{50, 20}));
}

TEST(LabelMenuItemTest, PressedLabelSitsOnePointLowerWhileEnabled) {
  auto item = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40));
  item->selected();
  // Pressing lowers the label by one point: 20 - 1 = 19.
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 19}));
  item->unselected();
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));

  item->setEnabled(false);
  // While disabled, selected() neither moves the label nor marks the item selected.
  item->selected();
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));
  EXPECT_FALSE(item->isSelected());
}

TEST(LabelMenuItemTest, ButtonDisabledWhileHeldKeepsItsLabelDownUntilEnabledAgain) {
  auto item = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40));
  item->selected();
  // Pressed at 19, then disabled. The release while disabled leaves the label at 19, and enabling
  // lifts it back to 20 and clears the selected state.
  item->setEnabled(false);
  item->unselected();  // the release while disabled
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 19}));
  item->setEnabled(true);
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));
  EXPECT_FALSE(item->isSelected());
  // The next press and release work as ever.
  item->selected();
  item->unselected();
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));
}

// The press moves the label from where it is: a label its owner placed by hand goes one point below that place
// and comes back to exactly it, on either kind of item.
TEST(LabelMenuItemTest, HandPlacedLabelGoesOnePointDownAndBackToItsPlace) {
  // Both kinds are driven through the shared LabelMenuItem base.
  std::vector<std::shared_ptr<framework::menu::LabelMenuItem>> items{
      framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40)),
      framework::menu::LabelAndNodeMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40), nullptr,
                                                           engine::Sprite::create())};
  for (const auto& item : items) {
    // Pressed: 33.25 - 1 = 32.25. Repeated presses and releases do not stack, so the label is
    // always either at its place or one point below it.
    item->label()->setPosition(7.5f, 33.25f);
    item->selected();
    EXPECT_EQ(item->label()->position(), (engine::Point{7.5f, 32.25f}));
    item->selected();
    EXPECT_EQ(item->label()->position(), (engine::Point{7.5f, 32.25f})) << "a second press does not sink it further";
    item->unselected();
    EXPECT_EQ(item->label()->position(), (engine::Point{7.5f, 33.25f}));
    item->unselected();
    EXPECT_EQ(item->label()->position(), (engine::Point{7.5f, 33.25f}));
  }
}

// Disabling and moving the item while it is held, then releasing it: the label ends on its place.
TEST(LabelMenuItemTest, LabelEndsOnItsPlaceWhateverHappensWhileHeld) {
  auto item = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40));
  item->label()->setPosition(10, 10);

  // Disabled and enabled again while still held: enabling lifts the label, the release leaves it there.
  item->selected();
  // Pressed to 9. Enabling again lifts the label back to 10, so the release that follows must not
  // lift it a second time.
  item->setEnabled(false);
  item->setEnabled(true);
  EXPECT_EQ(item->label()->position(), (engine::Point{10, 10}));
  item->unselected();
  EXPECT_EQ(item->label()->position(), (engine::Point{10, 10}));

  // Moved while held: the label is put on the image, still pressed, and the release lifts it onto the centre.
  item->selected();
  // Moving the item re-centres the label at (50, 20) and keeps the pressed offset, which gives 19.
  // The release then lifts it to 20.
  item->setPosition(200, 300);
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 19}));
  item->unselected();
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));
}

TEST(LabelMenuItemTest, DisabledLabelTakesTheDisabledColourAndGivesItBack) {
  auto item = framework::menu::LabelAndNodeMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40),
                                                                   image(100, 40), engine::Sprite::create());
  // setColor tints only the label; the images keep their own colour.
  item->setColor({10, 20, 30});
  EXPECT_EQ(item->label()->color(), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(item->normalImage()->color(), engine::Color3B::white()) << "the images keep their own colour";
  item->setEnabled(false);
  // While disabled, the item reports white, which is the disabled colour when none is set.
  EXPECT_EQ(item->color(), engine::Color3B::white());
  // A second disable in a row must not overwrite the saved colour, so enabling still restores (10,
  // 20, 30).
  item->setEnabled(false);
  item->setEnabled(true);
  EXPECT_EQ(item->color(), (engine::Color3B{10, 20, 30}));

  // With a disabled colour set, disabling uses it for the label. The disabled image becomes
  // visible through the engine item's own enabling.
  item->setDisabledColor({90, 90, 90});
  item->setEnabled(false);
  EXPECT_EQ(item->label()->color(), (engine::Color3B{90, 90, 90}));
  EXPECT_TRUE(item->disabledImage()->isVisible()) << "the engine item's own enabling ran";
  item->setEnabled(true);
  EXPECT_EQ(item->label()->color(), (engine::Color3B{10, 20, 30}));

  // Opacity reaches the item and its label but not the images, which stay at 255.
  item->setOpacity(100);
  EXPECT_EQ(item->opacity(), 100);
  EXPECT_EQ(item->label()->opacity(), 100);
  EXPECT_EQ(item->normalImage()->opacity(), 255);
}

TEST(LabelMenuItemTest, ANewIconIsPlacedBesideTheOneSetEarlier) {
  auto first = engine::Sprite::create(), second = engine::Sprite::create();
  auto item =
      framework::menu::LabelAndNodeMenuItem::itemFromLabel(label("Go"), image(100, 40), nullptr, nullptr, first);
  // A new icon is added next to the earlier one, not swapped for it. It gets the same (20, 20) the
  // constructor gives an icon.
  item->setIcon(second);
  EXPECT_EQ(first->parent(), item.get()) << "an icon set earlier is not removed";
  EXPECT_EQ(second->parent(), item.get());
  EXPECT_EQ(second->position(), (engine::Point{20, 20}));
}

TEST(LabelMenuItemTest, MenuPressesTheLabelAndRunsTheBlockOnRelease) {
  int runs = 0;
  auto item = framework::menu::LabelAndSpriteMenuItem::itemFromLabel(label("Go"), image(100, 40), image(100, 40),
                                                                     nullptr, [&runs](engine::MenuItem&) { ++runs; });
  // The touch below is sent to this same point, so the menu finds the item under it.
  item->setPosition(160, 240);
  auto menu = engine::Menu::create({item});
  engine::Touch touch;
  touch.location = {160, 240};
  // touchBegan must claim the touch, and the claim presses the label down to 19.
  ASSERT_TRUE(menu->touchBegan(touch));
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 19}));
  // Releasing lifts the label back to 20 and runs the item's block exactly once.
  menu->touchEnded(touch);
  EXPECT_EQ(item->label()->position(), (engine::Point{50, 20}));
  EXPECT_EQ(runs, 1);
}

TEST(LabelMenuItemTest, NoIconOrTheSameIconAgainLeavesTheItemAsItIs) {
  auto icon = engine::Sprite::create();
  auto item = framework::menu::LabelAndNodeMenuItem::itemFromLabel(label("Go"), image(100, 40), nullptr, nullptr, icon);
  // Moved by hand; setting the same icon again must keep this position.
  icon->setPosition(3, 4);
  const auto children = item->children();
  // Captures the log so the test can check that neither call below writes anything.
  testing_support::LogCapture log;
  item->setIcon(icon);
  EXPECT_EQ(icon->position(), (engine::Point{3, 4})) << "an icon set again is not placed again";
  item->setIcon(nullptr);
  EXPECT_EQ(item->children(), children);
  EXPECT_EQ(icon->parent(), item.get());
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
