// Every screen the game can show, reached by playing it on this device (one process per device), checked on the
// running node tree by the layout rules (layout_check.h) and kept as a screenshot in the build tree's "screens"
// folder, named by device and screen, to be looked at.
#include "game/layout_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "app/alert_layer.h"
#include "app/startup_loading_layer.h"
#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/render_texture.h"
#include "engine/sprite_frame_cache.h"
#include "game/presentation_fixture.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "os/paths.h"
#include "os/settings.h"
#include "profile/document_manager.h"
#include "profile/game_manager.h"
#include "services/alert_center.h"
#include "services/game_center.h"
#include "services/rating_prompt.h"
#include "shell/touch.h"
#include "support/fake_desktop_opener.h"

namespace {

// The colour of the how-to-play scroll's words in its art.
constexpr engine::Color3B kScrollLettering{122, 42, 30};

class LayoutCheck : public PresentationTest {
 protected:
  // The screen under `root` keeps every layout rule; the frame is saved under the screen's name.
  void check(const std::string& screen, engine::Node& root, const std::vector<engine::Rect>& ownButtons = {}) {
    layout::Screen read = layout::read(root);
    layout::addButtons(read, ownButtons, screen + " button");
    if (&root == game.get()) addScenery(read);
    checkRead(screen, read);
  }
  // The scenery's sprites: every layer but the action layer (the pole, the ninja and the traps).
  void addScenery(layout::Screen& read) {
    for (const auto& layer : game->_gameNode->children())
      if (layer != game->_gameParallax) layout::addScenery(read, *layer);
  }
  void checkRead(const std::string& screen, const layout::Screen& read) {
    saveFrame(screen);
    for (const std::string& fault : layout::faults(read, {w, h})) ADD_FAILURE() << screen << ": " << fault;
  }

  // A touch down and up at a point in GL points.
  void tapAt(engine::Vec2 p) {
    engine::Director& director = engine::Director::instance();
    const shell::Touch touch{7, p.x, h - p.y, p.x, h - p.y};
    director.handleTouches(shell::TouchPhase::Began, {touch});
    director.handleTouches(shell::TouchPhase::Ended, {touch});
  }
  void tapNode(const engine::Node& node) {
    tapAt(node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2}));
  }
  void tapArea(const engine::Rect& area) { tapAt({area.midX(), area.midY()}); }
  // Frames until the condition holds, at most `limit`.
  template <class Condition>
  bool runUntil(Condition condition, int limit) {
    for (int frame = 0; frame < limit && !condition(); ++frame) runFrames(1);
    return condition();
  }

  std::shared_ptr<engine::MenuItem> scoreScreenButton(size_t index) const {
    auto menu = firstChildOf<engine::Menu>(*game->_scoreScreenNode);
    if (!menu || menu->children().size() <= index) return nullptr;
    return std::dynamic_pointer_cast<engine::MenuItem>(menu->children()[index]);
  }
  std::shared_ptr<game::SystemScreen> screenOnStage() const {
    return game->parent() ? firstChildOf<game::SystemScreen>(*game->parent()) : nullptr;
  }
  // Checks the overlay screen that a score-screen button opens, page by page, then closes it.
  void checkSystemScreen(const std::string& name, size_t button) {
    auto item = scoreScreenButton(button);
    ASSERT_TRUE(item);
    tapNode(*item);
    runFrames(3);
    auto screen = screenOnStage();
    ASSERT_TRUE(screen) << name;
    for (int page = 0; page < screen->pageCount(); ++page) {
      if (page > 0) {
        tapArea(screen->buttonAreas().back());
        runFrames(1);
      }
      check(page == 0 ? name : name + "-page" + std::to_string(page + 1), *screen, screen->buttonAreas());
    }
    game->dismissScreen();
    runFrames(1);
  }

  // The alert on screen, checked, then answered with its first button.
  void checkAlert(const std::string& name, app::AlertLayer& alerts) {
    runFrames(2);
    ASSERT_TRUE(alerts.isShowing()) << name;
    check(name, alerts, alerts.buttonAreas());
    tapArea(alerts.buttonAreas().front());
    runFrames(1);
  }
};

// Each rule finds its glitch on a small made-up screen, and a clean screen passes.
TEST_F(LayoutCheck, TheRulesFindEachGlitch) {
  const auto text = [&](const std::string& string, engine::Vec2 position) {
    auto label =
        nodes::StrokedLabel::labelWithString(string, "Gomo", static_cast<int>(20 * r), 2, engine::Color3B::black());
    label->setPosition(position);
    return label;
  };
  const auto faultsOf = [&](std::vector<std::shared_ptr<engine::Node>> nodes) {
    auto screen = engine::Node::create();
    for (auto& node : nodes) screen->addChild(node);
    return layout::faults(layout::read(*screen), {w, h});
  };
  const auto says = [](const std::vector<std::string>& faults, const std::string& what) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(what) == 0; });
  };
  const auto menuOf = [](std::shared_ptr<engine::MenuItem> item) {
    auto menu = engine::Menu::create({std::move(item)});
    menu->setPosition(0, 0);
    return menu;
  };
  const engine::Vec2 middle{w / 2, h / 2};
  EXPECT_TRUE(
      faultsOf({text("Left", middle - engine::Vec2{60 * r, 0}), text("Right", middle + engine::Vec2{60 * r, 0})})
          .empty());
  EXPECT_TRUE(says(faultsOf({text("Feedback", middle), text("Newsletter", middle + engine::Vec2{30 * r, 0})}),
                   "texts overlap"));
  EXPECT_TRUE(faultsOf({text("Shadow", middle), text("Shadow", middle + engine::Vec2{r, -r})}).empty())
      << "a copy at the text's own place is its outline";
  EXPECT_TRUE(says(faultsOf({text("Edge", {w, h / 2})}), "text leaves the screen"));

  auto wide = game->menuButtonFromImage("button_share", 0.25f, "A text far wider than its button", 10 * r, r,
                                        {0.5f, 0.5f}, nullptr);
  ASSERT_TRUE(wide);
  wide->setPosition(middle);
  EXPECT_TRUE(says(faultsOf({menuOf(wide)}), "text does not fit its button"));
  auto share = game->menuButtonFromImage("button_share", 0.25f, "", 10 * r, r, {0.5f, 0.5f}, nullptr);
  share->setPosition(middle);
  EXPECT_TRUE(
      says(faultsOf({menuOf(share), text("Beside", middle + engine::Vec2{30 * r, 0})}), "text runs under a button"));
  auto boxed = engine::LabelTTF::create("Three lines of text in a box one line high", "Gomo", 14 * r, {60 * r, 20 * r},
                                        engine::TextAlignment::Center);
  boxed->setPosition(middle);
  EXPECT_TRUE(says(faultsOf({boxed}), "text cut by its texture"));
}

// A made-up picture, blocks of colour on a clear ground, shown upright by a sprite.
std::shared_ptr<engine::Sprite> painted(engine::Size size,
                                        const std::vector<std::pair<engine::Rect, engine::Color4B>>& blocks) {
  auto canvas = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  canvas->beginWithClear({0, 0, 0, 0});
  for (const auto& [box, colour] : blocks) {
    auto block = engine::LayerColor::create(colour, box.size.width, box.size.height);
    block->setPosition(box.origin);
    block->visit(canvas->renderer());
  }
  canvas->end();
  auto sprite = engine::Sprite::createWithTexture(canvas->texture());
  sprite->setFlipY(true);
  return sprite;
}

// A text laid on a picture keeps to its plain face: on a scroll's face between two rollers, and on a window
// beside a sparkle.
TEST_F(LayoutCheck, ATextKeepsToThePlainFaceOfItsPicture) {
  const engine::Color4B cream{246, 231, 196, 255}, red{226, 59, 69, 255}, ground{58, 48, 72, 255};
  const engine::Color4B gold{255, 214, 90, 255};
  const std::string words = "HOW TO PLAY";
  const float textWidth =
      nodes::StrokedLabel::labelWithString(words, "Gomo", static_cast<int>(14 * r), 0, engine::Color3B::black())
          ->contentSize()
          .width;
  const auto faultsOf = [&](std::shared_ptr<engine::Node> node) {
    auto screen = engine::Node::create();
    screen->addChild(node);
    return layout::faults(layout::read(*screen), {w, h});
  };
  const auto says = [](const std::vector<std::string>& faults, const std::string& what) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(what) == 0; });
  };
  // A scroll whose rollers, each 12 points wide, lie `room` points beyond the words' ends.
  const auto scrollButton = [&](float room) {
    const float width = std::ceil(textWidth + 2 * (room + 12 * r)), height = 30 * r;
    auto scroll = painted({width, height}, {{{{0, 0}, {width, height}}, cream},
                                            {{{0, 0}, {12 * r, height}}, red},
                                            {{{width - 12 * r, 0}, {12 * r, height}}, red}});
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(scroll->texture(), {{0, 0}, {width, height}}), "layout_test_scroll");
    auto button = game->menuButtonFromImage("layout_test_scroll", 0.25f, words, 14 * r, 0, {0.5f, 0.5f}, nullptr);
    button->setPosition(w / 2, h / 2);
    auto menu = engine::Menu::create({button});
    menu->setPosition(0, 0);
    return menu;
  };
  // A window with a sparkle `gap` points beyond the right end of the words laid on its middle.
  const auto windowWithSparkle = [&](float width, float gap) {
    const float height = 100 * r, sparkle = 6 * r;
    auto window = painted({width, height},
                          {{{{0, 0}, {width, height}}, ground},
                           {{{(width + textWidth) / 2 + gap, (height - sparkle) / 2}, {sparkle, sparkle}}, gold}});
    window->setPosition(w / 2, h / 2);
    auto text =
        nodes::StrokedLabel::labelWithString(words, "Gomo", static_cast<int>(14 * r), 0, engine::Color3B::black());
    text->setPosition(width / 2, height / 2);
    window->addChild(text);
    return window;
  };
  const struct {
    const char* what;
    std::shared_ptr<engine::Node> screen;
    const char* fault;  // empty for a clean screen
  } cases[] = {
      {"words on the face, clear of the rollers", scrollButton(4 * r), ""},
      {"words running onto the rollers", scrollButton(-3 * r), "text leaves its button's face"},
      {"words clear of the sparkle", windowWithSparkle(300 * r, 8 * r), ""},
      {"words touching the sparkle", windowWithSparkle(300 * r, 0), "text runs into its picture's edges"},
      {"words running past the window's sides", windowWithSparkle(textWidth - 10 * r, 40 * r),
       "text runs into its picture's edges"},
  };
  for (const auto& c : cases) {
    const auto faults = faultsOf(c.screen);
    if (*c.fault == 0) EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults.front());
    else EXPECT_TRUE(says(faults, c.fault)) << c.what;
  }

  // Words drawn into a scroll's art, a bar of their colour with a thin rim of the face's colour around it (as
  // letters have their outline), on the face or running onto a roller.
  const engine::Color3B ink{122, 42, 30};
  const auto letteredScroll = [&](float overRoller) {
    const float width = 84 * r, height = 15 * r, roller = 10 * r;
    const engine::Rect bar{{roller + 2 * r - overRoller, 5 * r}, {width - 2 * (roller + 2 * r - overRoller), 5 * r}};
    auto scroll = painted({width, height},
                          {{{{0, 0}, {width, height}}, cream},
                           {{{0, 0}, {roller, height}}, red},
                           {{{width - roller, 0}, {roller, height}}, red},
                           {{{bar.minX() - 0.5f, bar.minY() - 0.5f}, {bar.size.width + 1, bar.size.height + 1}}, cream},
                           {bar, {ink.r, ink.g, ink.b, 255}}});
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(scroll->texture(), {{0, 0}, {width, height}}), "layout_test_scroll");
    auto button = game->menuButtonFromImage("layout_test_scroll", 0.25f, "", 7 * r, 0, {0.5f, 0.5f}, nullptr);
    button->setPosition(w / 2, h / 2);
    return button;
  };
  for (const float overRoller : {0.0f, 3 * r}) {
    auto button = letteredScroll(overRoller);
    const auto words = layout::letteringOf(*button, "WORDS", ink);
    ASSERT_TRUE(words);
    EXPECT_NEAR(words->ink.size.width, 60 * r + 2 * overRoller, 1) << "the ink is where the art shows its colour";
    layout::Screen screen;
    screen.texts.push_back(*words);
    const auto faults = layout::faults(screen, {w, h});
    if (overRoller > 0) EXPECT_TRUE(says(faults, "text leaves its button's face")) << "words running onto a roller";
    else EXPECT_TRUE(faults.empty()) << "words on the face: " << (faults.empty() ? "" : faults.front());
  }
  EXPECT_FALSE(layout::letteringOf(*letteredScroll(0), "WORDS", {0, 128, 0})) << "no ink of that colour";
  engine::SpriteFrameCache::instance().removeSpriteFrameByName("layout_test_scroll");
}

// A text without an outline over a backdrop drawn before it (here inside a layer of its own, as splash art is)
// stands on plain art: a stripe through its letters or just under them is found, one a line's height away is not,
// and an outlined text carries its own ground.
TEST_F(LayoutCheck, ATextWithoutAnOutlineStandsOnPlainArt) {
  const engine::Color4B water{34, 73, 106, 255}, glint{200, 196, 170, 255};
  const engine::Vec2 middle{w / 2, h / 2};
  const auto words = [&](int outline) {
    auto label = nodes::StrokedLabel::labelWithString("Loading", "Gomo", static_cast<int>(24 * r), outline,
                                                      engine::Color3B::black());
    label->setColor({255, 204, 102});
    label->setPosition(middle);
    return label;
  };
  const auto ink = layout::textOf(*words(0), "Loading");
  ASSERT_TRUE(ink);
  // A backdrop 200 by 120 points around the words, with a stripe 3 points high and 120 wide whose top lies
  // `below` points under the words' ink (negative: up into the letters).
  const auto screenWith = [&](std::optional<float> below, int outline) {
    const engine::Size size{200 * r, 120 * r};
    const engine::Vec2 origin = middle - engine::Vec2{size.width / 2, size.height / 2};
    std::vector<std::pair<engine::Rect, engine::Color4B>> blocks{{{{0, 0}, size}, water}};
    if (below)
      blocks.push_back(
          {{{ink->ink.midX() - 60 * r - origin.x, ink->ink.minY() - *below - 3 * r - origin.y}, {120 * r, 3 * r}},
           glint});
    auto art = painted(size, blocks);
    art->setPosition(middle);
    auto backdrop = engine::Node::create();
    backdrop->addChild(art);
    auto screen = engine::Node::create();
    screen->addChild(backdrop);
    screen->addChild(words(outline));
    return screen;
  };
  const struct {
    const char* what;
    std::optional<float> below;
    int outline;
    bool busy;
  } cases[] = {
      {"plain art", std::nullopt, 0, false},
      {"a stripe through the letters", -ink->ink.size.height / 2, 0, true},
      {"a stripe just under the letters", 2 * r, 0, true},
      {"a stripe a line's height under the letters", ink->ink.size.height, 0, false},
      {"an outlined text over a stripe through its letters", -ink->ink.size.height / 2, 2, false},
  };
  for (const auto& c : cases) {
    const auto faults = layout::faults(layout::read(*screenWith(c.below, c.outline)), {w, h});
    const bool busy = faults.size() == 1 && faults.front().find("text stands on busy art: \"Loading\"") == 0;
    EXPECT_EQ(c.busy ? busy : faults.empty(), true) << c.what << (faults.empty() ? "" : ": " + faults.front());
  }
}

// A scenery sprite whose ink meets a side of its frame is cut flat there, unless that side lies off the screen
// or the ink runs along the whole side (a straight side of the art).
TEST_F(LayoutCheck, ASceneryPictureIsNotCutFlatByItsFrameOnScreen) {
  const engine::Color4B leaves{21, 41, 58, 255};
  const float size = 40 * r;
  // A crown 10 points wide reaching down from the top of its frame, or ground filling the frame.
  const auto crown = [&](bool whole) {
    return whole ? painted({size, size}, {{{{0, 0}, {size, size}}, leaves}})
                 : painted({size, size}, {{{{10 * r, size / 2}, {10 * r, size / 2}}, leaves}});
  };
  const struct {
    const char* what;
    bool whole;
    float top;  // of the frame, in window points
    bool cut;
  } cases[] = {
      {"a crown cut by its frame's top in the sky", false, h / 2, true},
      {"a crown cut above the screen's top", false, h + 20 * r, false},
      {"a crown's frame reaching to the screen's top", false, h, false},
      {"ground filling its frame", true, h / 2, false},
  };
  for (const auto& c : cases) {
    auto layer = engine::Node::create();
    auto sprite = crown(c.whole);
    sprite->setAnchorPoint({0, 1});
    sprite->setPosition(w / 2, c.top);
    layer->addChild(sprite);
    layout::Screen screen;
    layout::addScenery(screen, *layer);
    const auto faults = layout::faults(screen, {w, h});
    const bool cut = faults.size() == 1 && faults.front().find("scenery cut by its frame's edge: the top side") == 0;
    EXPECT_EQ(c.cut ? cut : faults.empty(), true) << c.what << (faults.empty() ? "" : ": " + faults.front());
  }
}

TEST_F(LayoutCheck, LoadingScreen) {
  // No game scene follows, so the splash stays however quickly the loading ends (in this process the bundle is
  // loaded already): an empty scene after it would be checked and shot instead.
  auto scene = app::StartupLoadingLayer::scene([] { return nullptr; });
  auto loading = std::dynamic_pointer_cast<app::StartupLoadingLayer>(scene->children().front());
  ASSERT_TRUE(loading);
  engine::Director& director = engine::Director::instance();
  director.replaceScene(scene);
  runFrames(20);
  ASSERT_EQ(director.runningScene(), scene);
  check("loading", *loading);
  // The text grows to the right by up to three dots: each of its four states keeps the rules. The layer's own
  // step drives it, also once the loading is done and the frames no longer update it.
  for (int state = 0; state < 4; ++state) {
    const std::string shown = loading->infoLabel()->string();
    for (int step = 0; step < 3 && loading->infoLabel()->string() == shown; ++step) loading->update(0.31f);
    ASSERT_NE(loading->infoLabel()->string(), shown);
    for (const std::string& fault : layout::faults(layout::read(*loading), {w, h}))
      ADD_FAILURE() << "loading \"" << loading->infoLabel()->string() << "\": " << fault;
  }
  // The loading operation finishes before the scene goes.
  for (int frame = 0; frame < 3000 && !loading->isLoadingDone(); ++frame) {
    runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(loading->isLoadingDone());
}

TEST_F(LayoutCheck, EveryScreenOfAPlayedSession) {
  // A returning player (five high scores, a best combo of 8) whose save is read while the title is already up,
  // as at start-up when loading is quicker than the document store.
  const auto newProfile = profile::GameManager::instance().localPlayer();
  std::filesystem::copy(std::filesystem::path(ZORPA_TEST_FIXTURES) / "returning_player" / "Documents",
                        os::Paths::documentsDir(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  profile::GameManager::instance().loadGame(profile::GameManager::kProfileName);
  ASSERT_TRUE(runUntil(
      [&] {
        os::OperationQueue::instance().waitUntilAllOperationsAreFinished();
        return profile::GameManager::instance().localPlayer() != newProfile;
      },
      100));
  ASSERT_TRUE(profile::GameManager::instance().localPlayer()->runBefore);
  runFrames(10);
  ASSERT_TRUE(game->_tutorialMenu->isVisible()) << "a returning player's title offers the how-to-play button";
  // The how-to-play button's words are drawn into its art, in one colour on its scroll.
  auto howToPlay = firstChildOf<engine::MenuItem>(*game->_tutorialMenu);
  ASSERT_TRUE(howToPlay);
  layout::Screen title = layout::read(*game);
  addScenery(title);
  const auto words = layout::letteringOf(*howToPlay, "HOW TO PLAY", kScrollLettering);
  ASSERT_TRUE(words) << "the how-to-play scroll shows no words in their colour";
  title.texts.push_back(*words);
  checkRead("title", title);

  // The how-to-play button opens the animated explanation.
  tapNode(*howToPlay);
  runFrames(20);
  ASSERT_EQ(game->_state, game::GameStateTutorial);
  check("how-to-play", *game);
  // Before the first run, the tap that closes it starts the run.
  game->_gameTime = 0;
  tapAt({0.75f * w, h / 2});
  ASSERT_EQ(game->_state, game::GameStatePlaying);

  // A deflect sequence shows the hit counter, its landing the cheer, and a streak bonus the banner. The
  // shooters wait meanwhile, so that no trap ends the run.
  auto shooters = game->_trapShooters;
  game->_trapShooters.clear();
  const auto kind = data::AssetManager::instance().traps().front();
  for (int i = 0; i < 4; ++i) {
    runFrames(18);
    game->addToDeflectSequence(kind->createSprite());
  }
  runFrames(6);
  game->deflectSequenceFinished();
  game->getBonus("12 streak", 2400);
  runFrames(6);
  layout::Screen hud = layout::read(*game);
  if (auto banner = layout::textOf(*game->_bonusLabel, "bonus banner")) hud.texts.push_back(*banner);
  addScenery(hud);
  checkRead("run", hud);

  game->enterOverdriveMode();
  runFrames(10);
  check("overdrive", *game);

  // Once the mode is over, a trap that the ninja does not deflect ends the run, and he falls into the pond.
  game->_overdriveTimer = 0;
  runFrames(2);
  game->_trapShooters = shooters;
  auto trap = kind->createSprite();
  trap->speedX = -200 * r;
  trap->speedY = trap->gravity = trap->horizontalGravity = trap->rotSpeed = 0;
  trap->setPosition(game->_ninjaNode->position() + engine::Vec2{120 * r, 40 * r});
  game->_gameParallax->addChild(trap, 10);
  game->_traps.push_back(trap);
  ASSERT_TRUE(runUntil([&] { return game->_state == game::GameStateLost; }, 600));
  ASSERT_TRUE(runUntil([&] { return game->_ninjaNode->position().y < -20 * r; }, 600));
  check("pond", *game);

  // The score screen comes with the run's medal; signed in, the medal's achievement pops up first.
  ASSERT_TRUE(runUntil([&] { return game->_state == game::GameStateMenu; }, 1500));
  runFrames(10);
  for (int popup = 0;
       game->_achievementNode && game->_achievementNode->parent() && game->_achievementNode->isVisible() && popup < 10;
       ++popup) {
    check("achievement-popup", *game);
    auto menu = firstChildOf<engine::Menu>(*game->_achievementNode);
    ASSERT_TRUE(menu);
    tapNode(*menu->children().at(1));  // OK
    runFrames(30);
  }
  ASSERT_TRUE(game->_menuNode->isVisible());
  // The new-score marks pulse: checked at their full strength.
  runFrames(108);
  check("score", *game);

  // Every achievement's popup, one at a time as the queue serves it; the one with the longest lines is kept.
  const auto& catalogue = data::AssetManager::instance().achievements();
  const auto lineLength = [](const data::Achievement& a) { return a.preDescription.size() + a.postDescription.size(); };
  const auto longest = std::max_element(catalogue.begin(), catalogue.end(), [&](const auto& a, const auto& b) {
    return lineLength(*a.second) < lineLength(*b.second);
  });
  for (const auto& [identifier, achievement] : catalogue) {
    game->_achievementsGotOnThisRun.push_back(achievement);
    game->showNewAchievementFromStack();
    runFrames(2);
    for (const std::string& fault : layout::faults(layout::read(*game), {w, h}))
      ADD_FAILURE() << "popup of " << identifier << ": " << fault;
    if (identifier == longest->first) {
      runFrames(40);  // the icon has popped in
      saveFrame("achievement-popup-longest");
    }
    tapNode(*firstChildOf<engine::Menu>(*game->_achievementNode)->children().at(1));  // OK
    runFrames(1);
  }
  ASSERT_TRUE(game->_menuNode->isVisible());

  checkSystemScreen("share-sheet", 0);
  checkSystemScreen("game-center-achievements", 1);
  checkSystemScreen("game-center-leaderboards", 2);
  {
    // The feedback mail goes to the desktop's mail program; the game stays on the score screen.
    testing_support::FakeDesktopOpener opener;
    ::setenv("ZORPA_SUPPORT_EMAIL", "support@zorpa.example", 1);
    tapNode(*scoreScreenButton(3));
    ::unsetenv("ZORPA_SUPPORT_EMAIL");
    runFrames(5);
    check("mail-outcome", *game);
  }

  // The Game Center completion banner and the alerts, over the score screen.
  auto alerts = app::AlertLayer::install();
  ASSERT_TRUE(alerts->completionBanner());
  alerts->completionBanner()->presentAchievement(longest->first);
  runFrames(24);
  check("game-center-banner", *alerts);
  tapNode(*scoreScreenButton(4));
  runFrames(2);
  ASSERT_TRUE(alerts->isShowing());
  check("alert-newsletter-empty", *alerts, alerts->buttonAreas());
  alerts->handleTextInput({shell::TextInput::Kind::Text, "a.rather.long.name@ninja-newsletter.example"});
  checkAlert("alert-newsletter", *alerts);

  services::RatingPromptConfiguration rating;
  rating.debug = true;
  services::RatingPrompt::instance().configure(rating);
  services::RatingPrompt::instance().appLaunched(true);
  checkAlert("alert-rating", *alerts);

  services::GameCenterOptions options = services::GameCenterOptions::fromSettings();
  options.store = os::Paths::dataDir() / "layout-gamecenter.json";
  options.signedInByDefault = false;
  services::GameCenter signIn(options);
  signIn.setAuthenticateHandler([](std::shared_ptr<services::SignInView> view, const std::optional<std::string>&) {
    if (view) view->present();
  });
  runUntil([&] { return alerts->isShowing(); }, 200);
  checkAlert("alert-sign-in", *alerts);

  // The widest of the iCloud choices, three long buttons, stacked: the store asks it when iCloud was turned off
  // since the last start and the container is there.
  profile::DocumentManager& store = profile::DocumentManager::instance();
  const auto container = os::Paths::dataDir() / "layout-icloud";
  std::filesystem::create_directories(container);
  ::setenv("ZORPA_ICLOUD_CONTAINER", container.c_str(), 1);
  os::Settings::reload();
  store.setiCloudOn(false);
  store.setiCloudPrompted(true);
  store.setiCloudWasOn(true);
  profile::GameManager::instance().loadGame(profile::GameManager::kProfileName);
  ASSERT_TRUE(runUntil(
      [&] {
        os::OperationQueue::instance().waitUntilAllOperationsAreFinished();
        return alerts->isShowing();
      },
      100));
  runFrames(2);
  check("alert-icloud-choice", *alerts, alerts->buttonAreas());
  tapArea(alerts->buttonAreas().back());  // keep on iCloud only: the store goes on with the local folder
  runFrames(1);
  EXPECT_FALSE(alerts->isShowing());
  ::unsetenv("ZORPA_ICLOUD_CONTAINER");
  os::Settings::reload();
  alerts->uninstall();
}

}  // namespace
