/*
 * Drives menus through the director's touch handling the way the shell does, with a game layer
 * behind them that logs each touch it gets. Every button block logs its name, so after each tap or
 * drag the log shows whether the menu or the layer took the touch. The cases cover world-space hit
 * tests, the pressed image following the finger, overlapping buttons, hidden or disabled menus and
 * items, listening only while on stage, and a block that removes its own menu.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/layer.h"

namespace {

using namespace engine;
using engine_test::EngineTest;

// The game's layers take touches at -127 without swallowing.
class GameLayer : public Layer {
 public:
  explicit GameLayer(std::vector<std::string>* log) : log_(log) {}
  // It claims each touch it gets, so "layer" in the log means the touch went past the menu.
  bool touchBegan(const Touch&) override {
    log_->push_back("layer");
    return true;
  }

 private:
  std::vector<std::string>* log_;
};

// An empty node that has only a content size, used as a button image.
std::shared_ptr<Node> image(Size size) {
  auto n = Node::create();
  n->setContentSize(size);
  return n;
}

class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed window size gives convertToUI the same height to flip against in every test, and
    // TearDown clears it.
    director().setWinSize(Size{320, 480});
    layer = std::make_shared<GameLayer>(&log);
    scene->addChild(layer);
    // The layer registers without swallowing, so whether it hears a tap depends on what the menu
    // does with the tap.
    layer->registerTargetedTouches(-127, false);
  }
  void TearDown() override {
    director().setWinSize(std::nullopt);
    EngineTest::TearDown();
  }
  // A 40x20 button centred at (x, y) in its menu.
  std::shared_ptr<MenuItemSprite> button(const std::string& name, float x, float y) {
    auto item = MenuItemSprite::create(image({40, 20}), image({40, 20}), image({40, 20}),
                                       [this, name](MenuItem&) { log.push_back(name); });
    item->setPosition(x, y);
    return item;
  }
  // Touches in GL points, sent the way the shell sends them (top-left origin).
  void touch(shell::TouchPhase phase, Vec2 gl, int id = 1) {
    // The shell reports top-left coordinates, so the GL point is converted first and then sent as
    // both the current and the previous position.
    const Vec2 ui = director().convertToUI(gl);
    director().handleTouches(phase, {shell::Touch{id, ui.x, ui.y, ui.x, ui.y}});
  }
  void tap(Vec2 gl) {
    touch(shell::TouchPhase::Began, gl);
    touch(shell::TouchPhase::Ended, gl);
  }

  std::shared_ptr<GameLayer> layer;
  std::vector<std::string> log;
};

TEST_F(MenuTest, TapOnAButtonRunsItsBlockAndNeverReachesTheLayer) {
  auto menu = Menu::create({button("play", 100, 100)});
  scene->addChild(menu);
  tap({110, 105});
  EXPECT_EQ(log, (std::vector<std::string>{"play"}));
  log.clear();
  // A tap beside the only button reaches the layer, so the menu claims only touches that hit an
  // item.
  tap({200, 300});  // beside the button
  EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
}

TEST_F(MenuTest, PressedImageFollowsTheFingerAndReleaseOffTheButtonDoesNothing) {
  auto play = button("play", 100, 100);
  scene->addChild(Menu::create({play}));
  touch(shell::TouchPhase::Began, {100, 100});
  EXPECT_TRUE(play->isSelected());
  EXPECT_TRUE(play->selectedImage()->isVisible());
  EXPECT_FALSE(play->normalImage()->isVisible());
  // Dragging off the button deselects it, dragging back selects it again, and a release off the
  // button runs nothing.
  touch(shell::TouchPhase::Moved, {200, 200});
  EXPECT_FALSE(play->isSelected());
  EXPECT_TRUE(play->normalImage()->isVisible());
  touch(shell::TouchPhase::Moved, {95, 95});
  EXPECT_TRUE(play->isSelected());
  touch(shell::TouchPhase::Moved, {200, 200});
  touch(shell::TouchPhase::Ended, {200, 200});
  EXPECT_TRUE(log.empty());

  // Cancel never activates.
  touch(shell::TouchPhase::Began, {100, 100});
  touch(shell::TouchPhase::Cancelled, {100, 100});
  EXPECT_FALSE(play->isSelected());
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, FirstItemInInsertionOrderWinsWhereButtonsOverlap) {
  // The buttons span 80..120 and 90..130, so x 108 hits both of them.
  scene->addChild(Menu::create({button("first", 100, 100), button("second", 110, 100)}));
  tap({108, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(MenuTest, HiddenOrDisabledMenusAndItemsTakeNoTouches) {
  struct Case {
    const char* name;
    std::function<void(Node& holder, Menu& menu, MenuItem& item)> spoil;
  };
  const Case cases[] = {
      {"invisible menu", [](Node&, Menu& m, MenuItem&) { m.setVisible(false); }},
      {"invisible ancestor", [](Node& h, Menu&, MenuItem&) { h.setVisible(false); }},
      {"disabled menu", [](Node&, Menu& m, MenuItem&) { m.setEnabled(false); }},
      {"invisible item", [](Node&, Menu&, MenuItem& i) { i.setVisible(false); }},
      {"disabled item", [](Node&, Menu&, MenuItem& i) { i.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto holder = Node::create();
    auto item = button("button", 100, 100);
    auto menu = Menu::create({item});
    holder->addChild(menu);
    scene->addChild(holder);
    // Each case spoils one thing once the menu is on stage, and removing the holder afterwards
    // leaves the next case a clean scene.
    c.spoil(*holder, *menu, *item);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
    holder->removeFromParent();
  }
}

TEST_F(MenuTest, DisabledButtonShowsItsDisabledImage) {
  auto item = button("b", 0, 0);
  item->setEnabled(false);
  EXPECT_TRUE(item->disabledImage()->isVisible());
  EXPECT_FALSE(item->normalImage()->isVisible());
  // With no selected or disabled image, the normal image stays shown when the item is disabled or
  // selected, and it sets the item's size.
  auto bare = MenuItemSprite::create(image({30, 10}), nullptr, nullptr);
  bare->setEnabled(false);
  EXPECT_TRUE(bare->normalImage()->isVisible());
  EXPECT_EQ(bare->contentSize(), (Size{30, 10}));
  bare->selected();
  EXPECT_TRUE(bare->normalImage()->isVisible());
}

TEST_F(MenuTest, MenuListensOnlyWhileOnStage) {
  auto menu = Menu::create({button("play", 100, 100)});
  // The menu hears nothing before it is added.
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
  scene->addChild(menu);
  menu->removeFromParent(false);
  // After it is removed with false and added back, one tap logs "play" only once.
  scene->addChild(menu);  // re-entering registers once
  log.clear();
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"play"}));
  // Once it is removed for good, it stops listening.
  menu->removeFromParent();
  log.clear();
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
}

TEST_F(MenuTest, HitTestIsInWorldSpace) {
  auto holder = Node::create();
  holder->setPosition(50, 60);
  holder->setScale(2);
  scene->addChild(holder);
  holder->addChild(Menu::create({button("play", 10, 10)}));
  // The 40x20 button centred at (10, 10) in the menu spans (-10..30, 0..20), which the holder maps to
  // (30..110, 60..100).
  tap({105, 95});
  // The first tap falls inside the mapped span, and the second lies past its right edge at 110, so
  // it goes to the layer.
  tap({115, 95});
  EXPECT_EQ(log, (std::vector<std::string>{"play", "layer"}));
}

TEST_F(MenuTest, BlockMayRemoveItsOwnMenu) {
  std::weak_ptr<Menu> watch;
  {
    // The block removes its menu while the touch is still being handled; after the inner scope
    // ends the test holds no other reference, so the weak pointer must expire.
    auto item = MenuItemSprite::create(image({40, 20}), nullptr, nullptr, [&](MenuItem& i) {
      i.parent()->removeFromParent();
      log.push_back("closed");
    });
    item->setPosition(100, 100);
    auto menu = Menu::create({item});
    watch = menu;
    scene->addChild(menu);
  }
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
  EXPECT_TRUE(watch.expired());
  log.clear();
  // A later tap on the same spot reaches only the layer.
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
}

}  // namespace
