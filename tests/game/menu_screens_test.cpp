// The title and score screens on this device: the panels and their titles, the buttons, the logo, the tap-to-play
// text, what each screen shows, and the panel and button factories.
#include "engine/menu.h"
#include "game/presentation_fixture.h"
#include "os/files.h"
#include "os/localized_strings.h"
#include "profile/game_manager.h"
#include "services/analytics.h"

namespace {

using engine::Vec2;

using MenuScreensTest = PresentationTest;

// Position and content size as given. For nodes anchored at (0.5, 1), x is the horizontal centre
// and top is the top edge.
struct Box {
  float x, top, width, height;
};

Box boxOf(const engine::Node& panel) {
  return {panel.position().x, panel.position().y, panel.contentSize().width, panel.contentSize().height};
}

// Returns the first StrokedLabel among childrenOf(node) whose string equals text exactly, or null
// when none matches.
std::shared_ptr<nodes::StrokedLabel> labelWithText(const engine::Node& node, const std::string& text) {
  for (const auto& label : childrenOf<nodes::StrokedLabel>(node))
    if (label->string() == text) return label;
  return nullptr;
}

// The 1e-3 tolerance absorbs float rounding in positions derived from r.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(MenuScreensTest, PanelsStackUnderTheTopWithTheirTitles) {
  const auto& screen = *game->_scoreScreenNode;
  EXPECT_EQ(screen.parent(), game->_menuNode.get());
  const struct {
    int tag;
    float height, gap;
  } panels[] = {{121, 65, 65}, {120, 228, 12}, {122, 41, 8}};
  // Walks down from the screen's top: each panel's top lies gap × r under the previous panel's
  // bottom. With r = 1 the tops are h − 65, h − 142 and h − 378, and the last panel ends at h −
  // 419, which is the 419 checked for the tip bar.
  float top = h;
  for (const auto& p : panels) {
    SCOPED_TRACE(p.tag);
    const auto panel = screen.getChildByTag(p.tag);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->contentSize(),
              (engine::Size{float(static_cast<int>(283 * r)), float(static_cast<int>(p.height * r))}));
    EXPECT_EQ(panel->anchorPoint(), (Vec2{0.5f, 1}));
    EXPECT_EQ(panel->opacity(), 179);
    EXPECT_EQ(panel->zOrder(), 3);
    top -= p.gap * r;
    expectNear(panel->position(), {w / 2, top});
    // Subtracts the truncated content height, so rounding adds up down the stack just as it does
    // on the screen.
    top -= panel->contentSize().height;
  }
  // The third panel in the stack, tag 122, is the tip bar itself.
  EXPECT_EQ(screen.getChildByTag(122), game->_tipSprite);

  const Box yours = boxOf(*screen.getChildByTag(121)), high = boxOf(*screen.getChildByTag(120));
  const struct {
    const char* key;
    int fontSize;
    Vec2 position;
  } titles[] = {
      {"your_score", static_cast<int>(30 * r), {yours.x, yours.top - 2 * r}},
      {"high_scores", static_cast<int>(20 * r), {high.x + 0.25f * high.width, high.top - 3 * r}},
      {"best_combo", static_cast<int>(20 * r), {high.x + 0.25f * high.width, high.top - 0.732f * high.height}}};
  for (const auto& t : titles) {
    SCOPED_TRACE(t.key);
    const auto title = labelWithText(screen, os::localizedString(t.key));
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->fontSize(), static_cast<float>(t.fontSize));
    EXPECT_EQ(title->outlineSize(), 3);
    expectNear(title->position(), t.position);
    EXPECT_EQ(title->zOrder(), 3);
  }
}

TEST_F(MenuScreensTest, TapToPlaySitsSevenTenthsUpTheSpaceBelowTheTipBarAndPulses) {
  const auto tip = boxOf(*game->_tipSprite);
  // B is the distance from the screen's top down to the tip bar's bottom edge.
  const float B = h - (tip.top - tip.height);
  EXPECT_NEAR(B, 419 * r, 1e-3);
  const auto& label = *game->_tapToPlayLabel;
  // The space below the bar is h − B high, and the label sits at seven tenths of it measured from
  // the screen's bottom.
  expectNear(label.position(), {w / 2, 0.7f * (h - B)});
  EXPECT_EQ(label.string(), os::localizedString("tap_to_play"));
  EXPECT_EQ(label.textColor(), game->_bonusNameColor);
  EXPECT_FLOAT_EQ(label.fontSize(), 35 * r);
  EXPECT_EQ(label.zOrder(), 3);
  EXPECT_EQ(label.numberOfRunningActions(), 1u);
  // This assumes 66 frames of the fixture's step make 1.1 s, as the comment states.
  runFrames(66);  // 1.1 s: fully shrunk
  EXPECT_NEAR(label.scale(), 0.75f, 0.01f);
}

TEST_F(MenuScreensTest, ScoreScreenButtonsFormAColumnBesideTheHighScores) {
  const auto& screen = *game->_scoreScreenNode;
  const auto menu = firstChildOf<engine::Menu>(screen);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->zOrder(), 4);
  // With the menu at the origin, item positions are in the same coordinates as the panel boxes
  // they are compared with.
  EXPECT_EQ(menu->position(), (Vec2{0, 0}));
  const auto items = childrenOf<engine::MenuItemSprite>(*menu);
  ASSERT_EQ(items.size(), 5u);
  // The button roles are read from the menu's child order.
  const auto &share = *items[0], &achievements = *items[1], &leaderboards = *items[2], &feedback = *items[3],
             &newsletter = *items[4];
  const Box yours = boxOf(*screen.getChildByTag(121)), high = boxOf(*screen.getChildByTag(120));

  EXPECT_EQ(share.anchorPoint(), (Vec2{0.5f, 0.5f}));
  expectNear(share.position(), {yours.x + 0.385f * yours.width, yours.top - 0.52f * yours.height});
  // With a top-left anchor, each item's position is its top-left corner.
  for (const auto& item : {items[1], items[2], items[3], items[4]}) EXPECT_EQ(item->anchorPoint(), (Vec2{0, 1}));
  expectNear(achievements.position(), {high.x - 0.44f * high.width, high.top - 0.062f * high.height});
  const float x = achievements.position().x;
  // Each button hangs 11 × r under the bottom of the one above.
  expectNear(leaderboards.position(), {x, achievements.position().y - achievements.contentSize().height - 11 * r});
  expectNear(feedback.position(), {x, leaderboards.position().y - leaderboards.contentSize().height - 11 * r});
  // The newsletter button shares the feedback row, with its right edge aligned to the achievements
  // button's right edge.
  expectNear(newsletter.position(),
             {x + achievements.contentSize().width - newsletter.contentSize().width, feedback.position().y});

  // The art fits: the column ends inside the panel, left of the score column (0.745 of the panel's width,
  // about half a row wide), and the share button stays inside its panel.
  const float panelLeft = high.x - high.width / 2;
  EXPECT_GE(feedback.position().y - feedback.contentSize().height, high.top - high.height);
  for (const auto& item : {items[1], items[2], items[3], items[4]})
    EXPECT_LT(item->boundingBox().maxX(), panelLeft + 0.745f * high.width - 30 * r);
  EXPECT_LE(share.boundingBox().maxX(), yours.x + yours.width / 2);
  EXPECT_GE(share.boundingBox().minY(), yours.top - yours.height);
}

TEST_F(MenuScreensTest, TipBarHasItsHeadAndCaption) {
  const auto& screen = *game->_scoreScreenNode;
  const Box tip = boxOf(*game->_tipSprite);
  std::shared_ptr<engine::Sprite> head;
  // The head is the child at z 4 anchored at (0, 0.5) that is not a label. If several match, the
  // last one in child order is kept.
  for (const auto& child : screen.children())
    if (child->zOrder() == 4 && child->anchorPoint() == Vec2{0, 0.5f} &&
        !std::dynamic_pointer_cast<nodes::StrokedLabel>(child))
      head = std::dynamic_pointer_cast<engine::Sprite>(child);
  ASSERT_TRUE(head);
  expectNear(head->position(), {tip.x - 0.487f * tip.width, tip.top - tip.height / 2});
  const auto caption = labelWithText(screen, os::localizedString("label_tip"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->anchorPoint(), (Vec2{0, 0.5f}));
  // The caption starts where the head's content ends, on the same vertical centre.
  expectNear(caption->position(), {head->position().x + head->contentSize().width, head->position().y});
  EXPECT_EQ(caption->color(), (engine::Color3B{252, 72, 76}));
  EXPECT_EQ(caption->outlineSize(), static_cast<int>(2 * r));
}

TEST_F(MenuScreensTest, TitleScreenShowsTheLogoAndNoScorePanels) {
  EXPECT_EQ(game->state(), game::GameStateMenu);
  EXPECT_TRUE(game->_menuNode->isVisible());
  EXPECT_FALSE(game->_scoreScreenNode->isVisible());
  EXPECT_FALSE(game->_hudNode->isVisible());
  const auto& logo = *game->_topicNode;
  EXPECT_TRUE(logo.isVisible());
  EXPECT_EQ(logo.position(), (Vec2{w / 2, 350 * r}));
  EXPECT_FLOAT_EQ(logo.scale() * logo.contentSize().width, 0.95f * w);
  // The logo stays on the screen and clear of the tap-to-play text.
  EXPECT_LE(logo.boundingBox().maxY(), h);
  EXPECT_GT(logo.boundingBox().minY(), game->_tapToPlayLabel->boundingBox().maxY());
}

TEST_F(MenuScreensTest, HowToPlayButtonShowsOnTheTitleScreenOnlyForAPlayerWhoHasRunBefore) {
  const auto& tutorial = *game->_tutorialMenu;
  EXPECT_EQ(tutorial.parent(), game->_menuNode.get());
  const auto button = firstChildOf<engine::MenuItemSprite>(tutorial);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->anchorPoint(), (Vec2{0.5f, 0}));
  EXPECT_EQ(button->position(), (Vec2{w / 2, 5 * r}));
  // Short enough to stay under the tap-to-play text (whose box has its outline's width of margin).
  EXPECT_LE(button->boundingBox().maxY(), game->_tapToPlayLabel->boundingBox().minY() + 3 * r);

  EXPECT_FALSE(tutorial.isVisible());
  // enterMainMenu reads runBefore again, which is why it is called after the flag is set.
  profile::GameManager::instance().localPlayer()->runBefore = true;
  game->enterMainMenu();
  EXPECT_TRUE(tutorial.isVisible());
}

TEST_F(MenuScreensTest, AfterARunTheScoreScreenReplacesTheTitleAndTheTapTextMovesDownOnce) {
  const float y = game->_tapToPlayLabel->position().y;
  profile::GameManager::instance().localPlayer()->runBefore = true;
  // A score of 0 after a run still brings up the score screen.
  game->_score = 0;
  game->enterMainMenu();
  EXPECT_EQ(game->state(), game::GameStateMenu);
  EXPECT_TRUE(game->_scoreScreenNode->isVisible());
  EXPECT_FALSE(game->_topicNode->isVisible());
  EXPECT_FALSE(game->_tutorialMenu->isVisible());
  EXPECT_TRUE(game->_menuNode->isVisible());
  EXPECT_FLOAT_EQ(game->_tapToPlayLabel->position().y, y - 20 * r);

  // A second entry with another score leaves the label where the first entry moved it.
  game->_score = 12;
  game->enterMainMenu();
  EXPECT_FLOAT_EQ(game->_tapToPlayLabel->position().y, y - 20 * r);
  EXPECT_TRUE(game->_scoreScreenNode->isVisible());
}

TEST_F(MenuScreensTest, PanelsAreOpaqueInsideWithTheirCornersCutAway) {
  auto panel = game->scoreBGSpriteWidth(100, 60);
  EXPECT_EQ(panel->contentSize(), (engine::Size{100, 60}));
  const engine::Image pixels = pixelsOf(*panel);
  ASSERT_GT(pixels.width, 0);
  const int right = pixels.width - 1, bottom = pixels.height - 1;
  // Every corner pixel is fully transparent.
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
    EXPECT_EQ(pixelAt(pixels, x, y).a, 0) << x << "," << y;
  EXPECT_EQ(pixelAt(pixels, pixels.width / 2, pixels.height / 2), (engine::Color4B{92, 81, 102, 255}));
  // Along the edges, away from the corners, the panel is whole.
  EXPECT_EQ(pixelAt(pixels, pixels.width / 2, 0).a, 255);
  EXPECT_EQ(pixelAt(pixels, 0, pixels.height / 2).a, 255);
}

TEST_F(MenuScreensTest, ATextWiderThanItsImageWidensTheButtonAndItsPressedImageIsDarker) {
  const std::string text = "A text far wider than the share icon";
  auto button = game->menuButtonFromImage("button_share", 0.25f, text, 10, 1, {0.5f, 0}, nullptr);
  ASSERT_TRUE(button);
  const auto label = nodes::StrokedLabel::labelWithString(text, "Gomo", 10, 1, engine::Color3B::black());
  const engine::Size image = engine::Sprite::createWithSpriteFrameName("button_share")->contentSize();
  // Centred on the image's bottom edge: as wide as the text, and half the text's height deeper than the image.
  EXPECT_EQ(button->contentSize(),
            (engine::Size{float(static_cast<int>(label->contentSize().width)),
                          float(static_cast<int>(image.height + label->contentSize().height / 2))}));

  const engine::Image normal = pixelsOf(*button->normalImage());
  const engine::Image pressed = pixelsOf(*button->selectedImage());
  ASSERT_EQ(normal.width, pressed.width);
  int compared = 0;
  for (size_t i = 0; i + 3 < normal.pixels.size(); i += 4) {
    // Only fully opaque pixels with red of at least 60 are compared, where darkening shows clearly
    // against the tolerance of 2.
    if (normal.pixels[i + 3] != 255 || normal.pixels[i] < 60) continue;
    // The pressed image keeps about three quarters of each channel. For example, red 200 becomes
    // 200 × 191 / 255 = 149.
    EXPECT_NEAR(pressed.pixels[i], normal.pixels[i] * 191 / 255, 2);
    EXPECT_EQ(pressed.pixels[i + 3], 255);
    ++compared;
  }
  // Requires more than 20 such pixels, so an image with almost no bright opaque pixels cannot pass
  // unnoticed.
  EXPECT_GT(compared, 20);
}

TEST_F(MenuScreensTest, ButtonImagesAreUpright) {
  // The text hangs below the image, so the top of the composite is the image as it is, not mirrored.
  auto button = game->menuButtonFromImage("button_share", 0.25f, "Share", 10, 1, {0.5f, 0}, nullptr);
  ASSERT_TRUE(button);
  auto icon = engine::Sprite::createWithSpriteFrameName("button_share");
  const engine::Image composite = pixelsOf(*button->normalImage());
  const engine::Image alone = pixelsOf(*icon);
  // The composite is centred on the text, so the icon starts half the width difference in.
  const int offset = (composite.width - alone.width) / 2;
  auto differences = [&](bool mirrored) {
    int total = 0;
    // Only the top third is compared, where the composite shows the icon with no text below it.
    for (int y = 0; y < alone.height / 3; ++y)
      for (int x = 0; x < alone.width; ++x)
        total +=
            std::abs(pixelAt(composite, x + offset, y).a - pixelAt(alone, x, mirrored ? alone.height - 1 - y : y).a);
    return total;
  };
  // The image may sit a fraction of a pixel off (the canvas is centred on the text), so not every pixel matches.
  EXPECT_LT(differences(false) * 3, differences(true));
}

TEST_F(MenuScreensTest, ScoreScreenButtonsSendTheirEventAfterTheirWork) {
  const auto items = childrenOf<engine::MenuItemSprite>(*firstChildOf<engine::Menu>(*game->_scoreScreenNode));
  ASSERT_EQ(items.size(), 5u);
  const auto log = services::Analytics::instance().logFile();
  std::filesystem::remove(log);
  // The feedback button (index 3) is left out: it hands a mail link to the desktop.
  for (size_t i : {0, 1, 2, 4}) items[i]->activate();
  const std::string lines = os::readFile(log).value_or("");
  size_t at = 0;
  for (const char* event : {"share_button_clicked", "game_center_achievements_button_clicked",
                            "game_center_leaderboards_button_clicked", "newsletter_button_clicked"}) {
    const size_t found = lines.find(event, at);
    ASSERT_NE(found, std::string::npos) << event;
    // Each search starts where the previous event was found, so the events must appear in this
    // order.
    at = found;
  }
}

TEST_F(MenuScreensTest, ButtonBlocksRunWhenTheButtonIsActivated) {
  int presses = 0;
  auto button =
      game->menuButtonFromImage("button_feedback", 0.25f, "Feedback", 10, 1, {0.5f, 0.227f}, [&presses] { ++presses; });
  ASSERT_TRUE(button);
  button->activate();
  EXPECT_EQ(presses, 1);
}

}  // namespace
