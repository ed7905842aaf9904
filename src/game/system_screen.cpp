/*
 * Builds a full-window overlay from a title, a panel and buttons. `create` fixes `panelArea_`,
 * which every later layout step measures from, so it must run before `setRows`, `setPicture` or
 * `setButtons`. Each of `showPage` and `setPicture` throws away the `content_` node and builds a
 * new one. `layoutButtons` rebuilds the button row from `buttons_`, adding a page-turning button
 * when the rows fill more than one page. While presented, the screen claims every touch, and a
 * touch ending inside a button's box runs that button's stored action.
 */
#include "game/system_screen.h"

#include <algorithm>

#include "engine/label_ttf.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "nodes/stroked_label.h"
#include "os/localized_strings.h"

namespace game {

namespace {

// Z order of the screen among the host's children, used by `present`.
constexpr int kZOrder = 1000;
constexpr engine::Color3B kTextColor{255, 255, 255}, kDetailColor{214, 208, 226}, kDoneColor{255, 204, 102};
constexpr engine::Color3B kOutline{0, 0, 0};
// Buttons are the panel's colour, darkened so they stand out of the panel.
constexpr engine::Color3B kButtonTint{150, 140, 160};

// Makes a label in the screen's font, then colours, anchors and places it.
std::shared_ptr<engine::LabelTTF> label(const std::string& text, float size, engine::Color3B colour,
                                        engine::Vec2 anchor, engine::Vec2 position) {
  auto l = engine::LabelTTF::create(text, "Gomo", size);
  l->setColor(colour);
  l->setAnchorPoint(anchor);
  l->setPosition(position);
  return l;
}

}  // namespace

std::shared_ptr<SystemScreen> SystemScreen::create(const std::string& title, engine::Size window, float ratio,
                                                   PanelMaker panelMaker) {
  auto screen = std::make_shared<SystemScreen>(ratio, std::move(panelMaker));
  const float r = ratio;
  screen->setContentSize(window);
  // Opaque: the screen stands for a whole-screen system view, so nothing of the game may read through around it.
  screen->addChild(engine::LayerColor::create({0, 0, 0, 255}, window.width, window.height), 0);

  // Width is at most 300r and leaves 10r on each side of a narrow window; height leaves 65r above
  // the panel and 20r below it. Example, with r = 1 and a 480x320 window: width 300, top 255,
  // height 235, so the panel spans y 20 to 255.
  const float width = std::min(window.width - 20 * r, 300 * r), height = window.height - 85 * r;
  const float top = window.height - 65 * r;
  screen->panelArea_ = {{(window.width - width) / 2, top - height}, {width, height}};
  auto panel = screen->panelMaker_(static_cast<int>(width), static_cast<int>(height));
  panel->setAnchorPoint({0.5f, 1});
  panel->setPosition(window.width / 2, top);
  screen->addChild(panel, 1);

  auto heading = nodes::StrokedLabel::labelWithString(title, "Gomo", static_cast<int>(24 * r), 3, kOutline);
  // Only shrinks, to fit the panel minus 8r a side; the max with 1 avoids dividing by zero for an
  // empty title. Example: a 330-wide heading in a 300 panel is scaled to 284/330, about 0.86.
  heading->setScale(std::min(1.0f, (width - 16 * r) / std::max(heading->contentSize().width, 1.0f)));
  heading->setPosition(window.width / 2, top - 24 * r);
  screen->addChild(heading, 2);
  return screen;
}

SystemScreen::SystemScreen(float ratio, PanelMaker panelMaker) : r_(ratio), panelMaker_(std::move(panelMaker)) {}

int SystemScreen::pageCount() const {
  // Rounds up, and an empty list still counts as one page. Example: 17 rows give (17 + 7) / 8 = 3
  // pages.
  return std::max(1, static_cast<int>((rows_.size() + kRowsPerPage - 1) / kRowsPerPage));
}

// New rows can change the page count, so the view goes back to page 0 and the buttons are rebuilt
// to add, drop or renumber the page button.
void SystemScreen::setRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  showPage(0);
  layoutButtons();
}

void SystemScreen::showPage(int page) {
  // Any page number is clamped into range, so page -1 shows page 0.
  page_ = std::clamp(page, 0, pageCount() - 1);
  if (content_) content_->removeFromParent();
  content_ = engine::Node::create();
  addChild(content_, 2);

  const float r = r_, left = panelArea_.minX(), right = panelArea_.maxX();
  // The top 55r holds the heading and the bottom 60r holds the buttons; the rest is split into
  // eight equal rows, each centred in its slot. Example: panel height 235 and r = 1 give rows 15
  // high.
  const float rowHeight = (panelArea_.size.height - 115 * r) / kRowsPerPage;
  const float firstRow = panelArea_.maxY() - 55 * r - rowHeight / 2;
  const size_t first = static_cast<size_t>(page_) * kRowsPerPage;
  for (size_t i = first; i < std::min(rows_.size(), first + kRowsPerPage); ++i) {
    const Row& row = rows_[i];
    const float y = firstRow - static_cast<float>(i - first) * rowHeight;
    float textX = left + 8 * r;
    // The icon fits a square of the row height less 4r, at most 36r, by scaling its longer side.
    // If the frame is not found, the text keeps the left margin.
    const float iconSize = std::min(rowHeight - 4 * r, 36 * r);
    if (auto icon = row.icon.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(row.icon)) {
      const engine::Size size = icon->contentSize();
      icon->setScale(iconSize / std::max({size.width, size.height, 1.0f}));
      icon->setPosition(textX + iconSize / 2, y);
      content_->addChild(icon);
      textX += iconSize + 6 * r;
    }
    const engine::Color3B colour = row.done ? kDoneColor : kTextColor;
    // With a detail line, the main text moves 7r up and the detail sits 8r below the row centre.
    const float textY = row.detail.empty() ? y : y + 7 * r;
    content_->addChild(label(row.text, 14 * r, colour, {0, 0.5f}, {textX, textY}));
    if (!row.detail.empty()) content_->addChild(label(row.detail, 10 * r, kDetailColor, {0, 0.5f}, {textX, y - 8 * r}));
    if (!row.value.empty()) content_->addChild(label(row.value, 14 * r, colour, {1, 0.5f}, {right - 8 * r, y}));
  }
}

void SystemScreen::setPicture(std::shared_ptr<engine::Node> picture, const std::string& caption) {
  if (content_) content_->removeFromParent();
  content_ = engine::Node::create();
  addChild(content_, 2);
  const float r = r_;
  // Leaves 15r on each side and 170r of height for the heading, caption and buttons. The picture
  // is scaled to fit both sides of this room, which can enlarge it.
  const engine::Size room{panelArea_.size.width - 30 * r, panelArea_.size.height - 170 * r};
  const engine::Size size = picture->contentSize();
  picture->setScale(std::min(room.width / std::max(size.width, 1.0f), room.height / std::max(size.height, 1.0f)));
  picture->setAnchorPoint({0.5f, 1});
  picture->setPosition(panelArea_.midX(), panelArea_.maxY() - 50 * r);
  content_->addChild(picture);
  caption_ = engine::LabelTTF::create(caption, "Gomo", 12 * r, {room.width, 50 * r}, engine::TextAlignment::Center);
  caption_->setColor(kTextColor);
  caption_->setAnchorPoint({0.5f, 1});
  caption_->setPosition(panelArea_.midX(), panelArea_.maxY() - 56 * r - room.height);
  content_->addChild(caption_);
}

void SystemScreen::setCaption(const std::string& caption) {
  // Does nothing until `setPicture` has made a caption.
  if (caption_) caption_->setString(caption);
}

void SystemScreen::setButtons(std::vector<Button> buttons) {
  buttons_ = std::move(buttons);
  layoutButtons();
}

void SystemScreen::layoutButtons() {
  // The old button nodes leave the screen first. `buttons_` stays untouched, because the page
  // button is only added to the copy `all`.
  for (const auto& [node, action] : buttonNodes_) node->removeFromParent();
  buttonNodes_.clear();
  std::vector<Button> all = buttons_;
  if (pageCount() > 1) {
    const std::string text =
        os::localizedString("system_next_page") + " " + std::to_string(page_ + 1) + "/" + std::to_string(pageCount());
    // After the last page the button wraps to page 0. It lays the buttons out again so its "n/m"
    // text shows the new page.
    all.push_back({text, [this] {
                     showPage((page_ + 1) % pageCount());
                     layoutButtons();
                   }});
  }
  // Each button is at least 88 points wide and wide enough for its text; the row is centred in the panel.
  const float r = r_, gap = 10 * r;
  const int height = static_cast<int>(32 * r);
  std::vector<std::shared_ptr<nodes::StrokedLabel>> texts;
  std::vector<int> widths;
  // Starting at minus the gap gives n buttons n − 1 gaps. Example: widths 98 and 110 with a gap of
  // 10 give −10 + 108 + 120 = 218.
  float rowWidth = -gap;
  for (const Button& button : all) {
    texts.push_back(nodes::StrokedLabel::labelWithString(button.text, "Gomo", static_cast<int>(15 * r), 2, kOutline));
    widths.push_back(static_cast<int>(std::max(88 * r, texts.back()->contentSize().width + 16 * r)));
    rowWidth += static_cast<float>(widths.back()) + gap;
  }
  float x = panelArea_.midX() - rowWidth / 2;
  for (size_t i = 0; i < all.size(); ++i) {
    auto button = panelMaker_(widths[i], height);
    button->setColor(kButtonTint);
    button->setAnchorPoint({0, 0.5f});
    // Each button's centre sits 14r plus half its height above the panel's bottom edge.
    button->setPosition(x, panelArea_.minY() + 14 * r + static_cast<float>(height) / 2);
    texts[i]->setPosition(static_cast<float>(widths[i]) / 2, static_cast<float>(height) / 2);
    button->addChild(texts[i]);
    addChild(button, 3);
    // Keeping each action beside its node lets `touchEnded` find the action by the same box that
    // is hit.
    buttonNodes_.emplace_back(button, all[i].action);
    x += static_cast<float>(widths[i]) + gap;
  }
}

std::vector<engine::Rect> SystemScreen::buttonAreas() const {
  std::vector<engine::Rect> areas;
  for (const auto& [node, action] : buttonNodes_) areas.push_back(node->boundingBox());
  return areas;
}

void SystemScreen::present(engine::Node& host) {
  // The host holds a shared reference, so the screen must already be owned by a `shared_ptr` for
  // `shared_from_this` to work.
  host.addChild(std::static_pointer_cast<SystemScreen>(shared_from_this()), kZOrder);
  registerTargetedTouches(kTouchPriority, true);
  presented_ = true;
}

void SystemScreen::dismiss() {
  // Calling this again after the first dismissal does nothing.
  if (!presented_) return;
  presented_ = false;
  unregisterTouches();
  removeFromParent();
}

// Claiming every touch while up keeps lower-priority handlers from seeing it.
bool SystemScreen::touchBegan(const engine::Touch&) { return presented_; }

void SystemScreen::touchEnded(const engine::Touch& touch) {
  for (const auto& [node, action] : buttonNodes_) {
    if (!node->boundingBox().containsPoint(touch.location)) continue;
    // The action may dismiss this screen or rebuild its buttons: it runs from copies.
    auto self = shared_from_this();
    auto run = action;
    // Only the first button whose box holds the point runs; an empty action does nothing.
    if (run) run();
    return;
  }
}

}  // namespace game
