/*
 * Tests the windowed layer's stack of menu windows on a screen, checking which hooks run on push
 * and pop and how buttons and touch areas are switched off and restored. They also check menu
 * atlas counts and how touches are routed to the top window. Screen, Listener and Area all append
 * to one shared events vector, so each test checks the exact order of hooks, callbacks and touches
 * by comparing that vector. The fixture builds and enters a fresh screen for each test and clears
 * every touch delegate afterwards. Touches are sent through the director as the window would
 * report them, so they pass through the real dispatcher.
 */
#include "framework/menu/windowed_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "os/paths.h"
#include "support/log_capture.h"

namespace {

using engine::Director;

// A screen on the stack: records its hooks, and routes touches the way a screen built on the layer does.
class Screen : public framework::menu::WindowedLayer {
 public:
  // Touch is enabled in the constructor, so the director's dispatcher delivers touches once the
  // fixture calls onEnter.
  explicit Screen(std::vector<std::string>* events) : events_(events) { enableTouch(); }

  bool touchBegan(const engine::Touch& touch) override {
    // A touch area gets the first chance: when the router returns an answer, that answer is final.
    // Next comes an area button under the point, and only then the screen itself.
    if (auto answer = routeTouchBegan(touch.location)) return *answer;
    if (auto button = areaButtonForPoint(touch.location)) {
      button->activate();
      return true;
    }
    events_->push_back("screen touch");
    return true;
  }
  void touchMoved(const engine::Touch& touch) override { routeTouchMoved(touch.location); }
  void touchEnded(const engine::Touch& touch) override { routeTouchEnded(touch.location); }

 protected:
  // The three hooks only record their names, so the tests can check when the layer calls each one.
  void disableButtons() override { events_->push_back("disableButtons"); }
  void runTopWindowEvents() override { events_->push_back("runTopWindowEvents"); }
  void enableButtons() override { events_->push_back("enableButtons"); }

 private:
  // Not owned; it points into the fixture's vector, which outlives the screen.
  std::vector<std::string>* events_;
};

// Something a window or button calls back.
class Listener {
 public:
  Listener(std::string name, std::vector<std::string>* events) : name_(std::move(name)), events_(events) {}
  // Appends the listener's name, which is how the tests see a window method or button selector
  // run.
  void call() { events_->push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>* events_;
};

// A touch area that records what reaches it.
class Area : public framework::menu::SubWindowWithTouch {
 public:
  Area(std::string name, engine::Rect rect, std::vector<std::string>* events)
      : name_(std::move(name)), events_(events) {
    // The rectangle is in layer coordinates; the router uses it to decide which area a touch
    // begins in.
    setTouchArea(rect);
  }
  bool touchBegan(engine::Point) override {
    events_->push_back(name_ + " began");
    return true;
  }
  void touchMoved(engine::Point) override { events_->push_back(name_ + " moved"); }
  void touchEnded(engine::Point) override { events_->push_back(name_ + " ended"); }
  // Recorded so the test can check that finishSubwindowsForWindow reaches each area.
  void finish() override { events_->push_back(name_ + " finish"); }

 private:
  std::string name_;
  std::vector<std::string>* events_;
};

// A GL point sent in as the window reports it (origin top-left).
void touch(shell::TouchPhase phase, engine::Point p) {
  const float height = Director::instance().winSize().height;
  // The y value is flipped to the window's top-left origin. For a window 480 high, the point (50,
  // 150) is sent as (50, 330). Every touch uses id 1, so a began, moved and ended sent in turn
  // form one touch.
  Director::instance().handleTouches(phase, {shell::Touch{1, p.x, height - p.y, p.x, height - p.y}});
}

void tap(engine::Point p) {
  // A tap is a began and an ended at the same point, with no move between them.
  touch(shell::TouchPhase::Began, p);
  touch(shell::TouchPhase::Ended, p);
}

int atlasCount(const std::string& name) {
  const auto counts = data::AssetManager::instance().registeredAtlases();
  auto it = counts.find(data::AssetManager::atlasPathForFile(name));
  // The asset manager counts each atlas under the path atlasPathForFile gives; an atlas that is
  // not registered counts as 0.
  return it == counts.end() ? 0 : it->second;
}

class WindowedLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_shared<Screen>(&events);
    // onEnter registers the screen as a touch delegate; without it the touch helpers reach
    // nothing.
    screen->onEnter();
  }
  void TearDown() override {
    screen->onExit();
    // Removing all delegates keeps a screen left behind by one test from receiving the next test's
    // touches.
    Director::instance().touchDispatcher().removeAllDelegates();
  }

  // Each window gets a new empty node, and its method appends "<name> on top". The method holds
  // its listener only weakly; the strong reference stays in listeners, so clearing that vector
  // silences the method.
  std::shared_ptr<framework::menu::MenuWindow> window(const std::string& name) {
    auto w = std::make_shared<framework::menu::MenuWindow>();
    w->window = engine::Node::create();
    auto listener = std::make_shared<Listener>(name + " on top", &events);
    listeners.push_back(listener);
    w->method = framework::menu::WeakAction(listener, &Listener::call);
    return w;
  }

  std::vector<std::string> events;
  std::vector<std::shared_ptr<Listener>> listeners;
  std::shared_ptr<Screen> screen;
};

TEST_F(WindowedLayerTest, FirstPushAndLastPopFrameTheStack) {
  // The check runs before any push, so the stack is empty here.
  screen->popWindowStack();
  EXPECT_TRUE(events.empty()) << "popping an empty stack does nothing";

  auto a = window("A");
  screen->pushWindowToStack(a);
  // The first push disables the screen's own buttons before running the new top window's method.
  EXPECT_EQ(events, (std::vector<std::string>{"disableButtons", "A on top"}));
  EXPECT_EQ(screen->topWindowObject(), a);
  EXPECT_EQ(a->window->parent(), screen.get());
  // Window nodes are added to the screen with z-order 10 and tag 10.
  EXPECT_EQ(a->window->zOrder(), 10);
  EXPECT_EQ(a->window->tag(), 10);

  events.clear();
  screen->popWindowStack();
  // Popping the last window hands control back to the screen through enableButtons alone.
  EXPECT_EQ(events, std::vector<std::string>{"enableButtons"}) << "no top-window events; the screen's buttons return";
  EXPECT_EQ(screen->topWindowObject(), nullptr);
  EXPECT_EQ(a->window->parent(), nullptr);
  EXPECT_TRUE(screen->windowStack().empty());
}

// The layer remembers which of A's items were enabled when B covers it, and restores exactly those
// on the pop. Area buttons and touch areas leave the screen's lists while A is covered.
TEST_F(WindowedLayerTest, CoveringAndUncoveringRestoresExactlyWhatWasActive) {
  auto a = window("A");
  auto on = framework::menu::MenuWindowButton::buttonForItem(engine::MenuItem::create(), "on");
  auto off = framework::menu::MenuWindowButton::buttonForItem(engine::MenuItem::create(), "off");
  // This item is off before A is ever pushed, so the restore on the pop must keep it off.
  off->setEnableStatus(false);
  auto areaListener = std::make_shared<Listener>("area", &events);
  auto area1 = framework::menu::MenuWindowButton::buttonForArea({0, 0, 10, 10}, &Listener::call, areaListener, "area1");
  auto area2 =
      framework::menu::MenuWindowButton::buttonForArea({20, 0, 10, 10}, &Listener::call, areaListener, "area2");
  a->buttons = {on, off, area1, area2};
  auto touchArea = std::make_shared<Area>("list", engine::Rect{0, 100, 50, 50}, &events);
  a->subWindows = {framework::menu::MenuWindowSubWindow::subWindowForItem(touchArea, "list")};
  screen->pushWindowToStack(a);
  screen->enableButtonsForWindow(a);
  screen->registerSubwindowsForWindow(a);
  EXPECT_EQ(screen->areaButtons(), (std::vector<std::shared_ptr<framework::menu::MenuWindowButton>>{area1, area2}));

  auto b = window("B");
  events.clear();
  screen->pushWindowToStack(b);
  // A second push runs only the new window's method; disableButtons is called only when the stack
  // goes from empty to one window.
  EXPECT_EQ(events, std::vector<std::string>{"B on top"});
  EXPECT_FALSE(on->button->isEnabled());
  EXPECT_FALSE(off->button->isEnabled());
  EXPECT_TRUE(screen->areaButtons().empty());
  EXPECT_TRUE(screen->subWindows().empty());
  EXPECT_FALSE(a->subWindows[0]->enabled);
  EXPECT_FALSE(a->buttonsEnabled);

  // A second disable while A's buttons are off keeps the record.
  screen->disableButtonsForWindow(a);
  events.clear();
  screen->popWindowStack();
  // With a window still below, the pop calls runTopWindowEvents and then the uncovered window's
  // method, not enableButtons.
  EXPECT_EQ(events, (std::vector<std::string>{"runTopWindowEvents", "A on top"}));
  EXPECT_EQ(screen->topWindowObject(), a);
  EXPECT_TRUE(on->button->isEnabled());
  EXPECT_FALSE(off->button->isEnabled()) << "an item disabled before the push stays disabled";
  EXPECT_EQ(screen->areaButtons(), (std::vector<std::shared_ptr<framework::menu::MenuWindowButton>>{area1, area2}));
  EXPECT_EQ(screen->subWindows(), (std::vector<std::shared_ptr<framework::menu::SubWindowWithTouch>>{touchArea}));
  EXPECT_TRUE(a->subWindows[0]->enabled);
  EXPECT_TRUE(a->buttonsEnabled);
}

TEST_F(WindowedLayerTest, GeneralButtonsSurviveTwoWindowsThatSwitchThem) {
  auto general = framework::menu::MenuWindowButton::buttonForItem(engine::MenuItem::create(), "pause");
  auto listener = std::make_shared<Listener>("general area", &events);
  auto generalArea = framework::menu::MenuWindowButton::buttonForArea({0, 0, 5, 5}, &Listener::call, listener, "area");
  screen->generalButtons() = {general, generalArea};
  auto a = window("A");
  auto b = window("B");
  // Both windows use the screen's general buttons, so covering A turns them off and B's push must
  // not overwrite the record taken for A.
  a->generalButtons = b->generalButtons = true;
  screen->pushWindowToStack(a);
  screen->enableButtonsForWindow(a);
  // Of the two general buttons only generalArea is an area button, so one entry is expected.
  ASSERT_EQ(screen->areaButtons().size(), 1u);

  screen->pushWindowToStack(b);
  EXPECT_FALSE(general->button->isEnabled());
  EXPECT_TRUE(screen->areaButtons().empty());
  screen->popWindowStack();
  EXPECT_TRUE(general->button->isEnabled()) << "the record taken when A was covered must stand";
  EXPECT_EQ(screen->areaButtons(), std::vector<std::shared_ptr<framework::menu::MenuWindowButton>>{generalArea});
}

TEST_F(WindowedLayerTest, CoveredWindowHidesAndShowsEveryChild) {
  auto a = window("A");
  // With clearOnSubwindowEnter set, covering A hides each of its children, and uncovering shows
  // each of them again. This includes a child that was already hidden before the push.
  a->clearOnSubwindowEnter = true;
  auto shown = engine::Node::create();
  auto hiddenBefore = engine::Node::create();
  hiddenBefore->setVisible(false);
  a->window->addChild(shown);
  a->window->addChild(hiddenBefore);
  screen->pushWindowToStack(a);
  screen->pushWindowToStack(window("B"));
  EXPECT_FALSE(shown->isVisible());
  EXPECT_FALSE(hiddenBefore->isVisible());
  EXPECT_TRUE(a->window->isVisible()) << "the node itself stays";
  screen->popWindowStack();
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(hiddenBefore->isVisible());
}

TEST_F(WindowedLayerTest, PopDetachesTheTagOneChildAndRemovesTheNode) {
  auto a = window("A");
  auto kept = engine::Node::create();
  // Only the child with tag 1 is detached on the pop; the one with tag 2 stays on the window node.
  a->window->addChild(kept, 0, 1);
  auto other = engine::Node::create();
  a->window->addChild(other, 0, 2);
  screen->pushWindowToStack(a);
  // The capture starts just before the pop, so the final check covers only the log lines from the
  // two pops.
  testing_support::LogCapture log;
  screen->popWindowStack();
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(other->parent(), a->window.get());
  EXPECT_FALSE(screen->getChildByTag(framework::menu::WindowedLayer::kWindowTag));

  auto b = window("B");  // without a tag-1 child: nothing to detach, nothing logged
  screen->pushWindowToStack(b);
  screen->popWindowStack();
  EXPECT_TRUE(log.lines().empty());
}

// Each push registers every atlas of the window's menu once, and each pop releases them. The
// "fw_ui" atlas is shared by both menus, so its count is 2 while both windows are up.
TEST_F(WindowedLayerTest, MenuAtlasesAreCountedPerPushAndReleasedAtPop) {
  testing_support::LogCapture log;  // the atlases do not exist; their load failures are logged
  auto shared = std::make_shared<framework::menu::Menu>();
  shared->atlases = {"fw_ui", "fw_icons"};
  auto other = std::make_shared<framework::menu::Menu>();
  other->atlases = {"fw_ui"};
  auto a = window("A");
  a->menu = shared;
  auto b = window("B");
  b->menu = other;
  screen->pushWindowToStack(a);
  screen->pushWindowToStack(b);
  EXPECT_EQ(atlasCount("fw_ui"), 2);
  EXPECT_EQ(atlasCount("fw_icons"), 1);

  // The pop still drops B's "fw_ui" count even though B's menu object is gone.
  other.reset();  // the menu goes while its window is up: the push's atlases are still released
  screen->popWindowStack();
  EXPECT_EQ(atlasCount("fw_ui"), 1);
  screen->popWindowStack();
  EXPECT_EQ(atlasCount("fw_ui"), 0);
  EXPECT_EQ(atlasCount("fw_icons"), 0);
}

TEST_F(WindowedLayerTest, DestroyedScreenReleasesWindowsWithoutCallingAnyone) {
  testing_support::LogCapture log;
  auto menu = std::make_shared<framework::menu::Menu>();
  menu->atlases = {"fw_teardown"};
  auto a = window("A");
  a->menu = menu;
  auto b = window("B");
  screen->pushWindowToStack(a);
  screen->pushWindowToStack(b);
  // The screen leaves the stage before it is destroyed; events are cleared after onExit, so only
  // what the destruction itself does is checked.
  screen->onExit();
  events.clear();
  screen.reset();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(a->window->parent(), nullptr);
  EXPECT_EQ(b->window->parent(), nullptr);
  // Destroying the screen detaches each window node and releases the atlases registered by the
  // pushes.
  EXPECT_EQ(atlasCount("fw_teardown"), 0);
  // TearDown calls onExit on the screen, so a live, entered one must be in place again.
  screen = std::make_shared<Screen>(&events);  // for TearDown
  screen->onEnter();
}

TEST_F(WindowedLayerTest, WindowMethodRunsOnlyWhileItsCallerLives) {
  auto a = window("A");
  screen->pushWindowToStack(a);
  auto b = window("B");
  screen->pushWindowToStack(b);
  // Clearing the fixture's listeners releases A's weakly held caller; the pop then runs only the
  // screen hook.
  listeners.clear();  // A's caller goes away
  events.clear();
  screen->popWindowStack();
  EXPECT_EQ(events, std::vector<std::string>{"runTopWindowEvents"});
  EXPECT_EQ(screen->topWindowObject(), a);
}

TEST_F(WindowedLayerTest, WindowPushedFromAMethodDrawsAboveIt) {
  auto a = window("A");
  auto b = window("B");
  struct Pusher {
    std::weak_ptr<Screen> screen;
    std::shared_ptr<framework::menu::MenuWindow> next;
    void call() {
      // The exchange empties next, so B is pushed only the first time the method runs.
      if (auto s = screen.lock(); s && next) s->pushWindowToStack(std::exchange(next, nullptr));
    }
  };
  auto pusher = std::make_shared<Pusher>(Pusher{screen, b});
  a->method = framework::menu::WeakAction(pusher, &Pusher::call);
  // A's push runs A's method, which pushes B before the first push returns; B ends on top.
  screen->pushWindowToStack(a);
  EXPECT_EQ(screen->topWindowObject(), b);
  const auto& children = screen->children();
  const auto posA = std::find(children.begin(), children.end(), a->window);
  const auto posB = std::find(children.begin(), children.end(), b->window);
  ASSERT_NE(posA, children.end());
  ASSERT_NE(posB, children.end());
  // The nodes are compared by their order among the screen's children, which is the order they
  // draw in.
  EXPECT_LT(posA, posB) << "the top window is drawn last";
}

TEST_F(WindowedLayerTest, TouchesReachTheTopWindowsAreasAndButtons) {
  auto a = window("A");
  auto listA = std::make_shared<Area>("A list", engine::Rect{0, 100, 100, 100}, &events);
  a->subWindows = {framework::menu::MenuWindowSubWindow::subWindowForItem(listA, "list")};
  auto aListener = std::make_shared<Listener>("A button", &events);
  a->buttons = {framework::menu::MenuWindowButton::buttonForArea({200, 0, 50, 50}, &Listener::call, aListener, "go")};
  screen->pushWindowToStack(a);
  screen->enableButtonsForWindow(a);
  screen->registerSubwindowsForWindow(a);

  events.clear();
  // (50, 150) lies inside A's list rectangle {0, 100, 100, 100}. The move and the end go to the
  // list even though they land outside it, because the list took the touch when it began.
  touch(shell::TouchPhase::Began, {50, 150});
  touch(shell::TouchPhase::Moved, {250, 10});
  touch(shell::TouchPhase::Ended, {250, 10});
  // (210, 10) is inside A's area button {200, 0, 50, 50}, so the button's selector runs.
  tap({210, 10});
  // (150, 300) hits no area or button, so the screen takes it.
  tap({150, 300});
  EXPECT_EQ(events,
            (std::vector<std::string>{"A list began", "A list moved", "A list ended", "A button", "screen touch"}));

  // A window over A: A's list and button no longer take touches, and the current area is forgotten.
  touch(shell::TouchPhase::Began, {50, 150});
  auto b = window("B");
  screen->pushWindowToStack(b);
  // Pushing B forgets the area that took the touch begun at (50, 150) just before.
  EXPECT_EQ(screen->currentSubWindow(), nullptr);
  events.clear();
  // With no current area, the end of that touch and the next taps all reach the screen.
  touch(shell::TouchPhase::Ended, {50, 150});
  tap({50, 150});
  tap({210, 10});
  EXPECT_EQ(events, (std::vector<std::string>{"screen touch", "screen touch"}));

  screen->popWindowStack();
  events.clear();
  // With the selector's target released, the area button's activation has no effect.
  aListener.reset();  // the button's target is gone: the tap does nothing
  tap({210, 10});
  EXPECT_TRUE(events.empty());
}

TEST_F(WindowedLayerTest, FinishReachesEveryTouchAreaOfTheWindow) {
  auto a = window("A");
  a->subWindows = {framework::menu::MenuWindowSubWindow::subWindowForItem(
                       std::make_shared<Area>("one", engine::Rect{}, &events), "1"),
                   framework::menu::MenuWindowSubWindow::subWindowForItem(nullptr, "empty"),
                   framework::menu::MenuWindowSubWindow::subWindowForItem(
                       std::make_shared<Area>("two", engine::Rect{}, &events), "2")};
  // The entry with no touch area is skipped; each of the other two gets finish in order.
  screen->finishSubwindowsForWindow(a);
  EXPECT_EQ(events, (std::vector<std::string>{"one finish", "two finish"}));
}

TEST_F(WindowedLayerTest, PushingNoWindowChangesNothing) {
  // A null window is ignored entirely: no hook runs, and the stack stays as it was.
  screen->pushWindowToStack(nullptr);
  EXPECT_TRUE(events.empty()) << "the screen's buttons stay on";
  EXPECT_TRUE(screen->windowStack().empty());
  EXPECT_EQ(screen->topWindowObject(), nullptr);

  auto a = window("A");
  auto on = framework::menu::MenuWindowButton::buttonForItem(engine::MenuItem::create(), "on");
  a->buttons = {on};
  screen->pushWindowToStack(a);
  screen->enableButtonsForWindow(a);
  events.clear();
  // A null push over a window leaves that window on top with its buttons untouched.
  screen->pushWindowToStack(nullptr);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(on->button->isEnabled()) << "the window on top keeps its buttons";
  EXPECT_EQ(screen->windowStack(), std::vector<std::shared_ptr<framework::menu::MenuWindow>>{a});
  EXPECT_EQ(screen->topWindowObject(), a);
}

TEST(WindowedLayerAtlasTest, OwnCountsLoadAndDropFramesByNameWithoutExtension) {
  const auto folder = os::Paths::dataDir() / "own_atlas";
  std::filesystem::create_directories(folder);
  engine::Image image;
  image.width = image.height = 4;
  image.pixels.assign(4 * 4 * 4, 255);
  // Writes a 4x4 white texture and a frame list naming it into the data folder, so registerAtlas
  // has real files to load.
  render_testing::writeBytes(folder / "own.pvr.ccz", render_testing::pvrCczBytes(image, true));
  render_testing::writeBytes(
      folder / "own.plist",
      render_testing::frameListXml({{"own_frame.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "own.pvr.ccz", {4, 4}));
  const std::string name = (folder / "own").string();
  auto& frames = engine::SpriteFrameCache::instance();

  framework::menu::WindowedLayer layer;
  // The name with and without ".plist" is counted under one key, so these two calls bring the
  // count to 2.
  layer.registerAtlas(name);
  layer.registerAtlas(name + ".plist");
  EXPECT_EQ(layer.atlases(), (std::map<std::string, int>{{name, 2}}));
  EXPECT_NE(frames.spriteFrameByName("own_frame.png"), nullptr);
  // Unregistering a name that was never registered changes nothing.
  layer.unregisterAtlas("never_registered");
  layer.unregisterAtlas(name);
  // The frames stay in the cache until the count for the name reaches zero.
  EXPECT_NE(frames.spriteFrameByName("own_frame.png"), nullptr);
  layer.unregisterAtlas(name + ".plist");
  EXPECT_TRUE(layer.atlases().empty());
  EXPECT_EQ(frames.spriteFrameByName("own_frame.png"), nullptr);
}

TEST(MenuWindowButtonTest, ActivateHandsOffToTheItemOrALiveTarget) {
  std::vector<std::string> events;
  auto listener = std::make_shared<Listener>("selector", &events);
  int itemRuns = 0;
  auto menuItem = engine::MenuItem::create([&](engine::MenuItem&) { ++itemRuns; });
  auto itemButton = framework::menu::MenuWindowButton::buttonForItem(menuItem, "item");
  itemButton->action = framework::menu::WeakAction(listener, &Listener::call);
  // An item button hands activation to its menu item and ignores its own action.
  itemButton->activate();
  EXPECT_EQ(itemRuns, 1);
  EXPECT_TRUE(events.empty()) << "an item button never runs its own selector";
  itemButton->setEnableStatus(false);
  // setEnableStatus(false) on an item button makes its item ignore the activation and clears the
  // button's flag.
  itemButton->activate();
  EXPECT_EQ(itemRuns, 1) << "a disabled item ignores the activation";
  EXPECT_FALSE(itemButton->enabled);

  auto area = framework::menu::MenuWindowButton::buttonForArea({0, 0, 1, 1}, &Listener::call, listener, "area");
  area->activate();
  EXPECT_EQ(events, std::vector<std::string>{"selector"});
  area->setEnableStatus(false);
  EXPECT_FALSE(area->enabled);
  area->activate();
  // An area button still runs its selector after setEnableStatus(false).
  EXPECT_EQ(events.size(), 2u) << "setEnableStatus on an area button changes only its flag";
  listener.reset();
  area->activate();
  EXPECT_EQ(events.size(), 2u) << "a released target makes activate do nothing";
}

TEST(MenuWindowTest, ButtonForNameReturnsTheFirstAdded) {
  framework::menu::MenuWindow window;
  auto first = framework::menu::MenuWindowButton::buttonForItem(nullptr, "ok");
  auto second = framework::menu::MenuWindowButton::buttonForItem(nullptr, "ok");
  window.buttons = {first, second};
  // With two buttons of the same name, the earlier one in the list is returned; an unknown name
  // gives null.
  EXPECT_EQ(window.buttonForName("ok"), first);
  EXPECT_EQ(window.buttonForName("cancel"), nullptr);
  window.subWindows = {framework::menu::MenuWindowSubWindow::subWindowForItem(nullptr, "x")};
  // clearSubWindows empties the list, including an entry with no touch area.
  window.clearSubWindows();
  EXPECT_TRUE(window.subWindows.empty());
}

}  // namespace
