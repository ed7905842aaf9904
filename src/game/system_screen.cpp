#include "game/system_screen.h"

#include <algorithm>

#include "engine/label_ttf.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "nodes/stroked_label.h"
#include "os/localized_strings.h"

namespace {

constexpr int kZOrder = 1000;
constexpr engine::Color3B kTextColor{255, 255, 255}, kDetailColor{214, 208, 226}, kDoneColor{255, 204, 102};
constexpr engine::Color3B kOutline{0, 0, 0};
// Buttons are the panel's colour, darkened so they stand out of the panel.
constexpr engine::Color3B kButtonTint{150, 140, 160};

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

  const float width = std::min(window.width - 20 * r, 300 * r), height = window.height - 85 * r;
  const float top = window.height - 65 * r;
  screen->_panelArea = {{(window.width - width) / 2, top - height}, {width, height}};
  auto panel = screen->_panelMaker(static_cast<int>(width), static_cast<int>(height));
  panel->setAnchorPoint({0.5f, 1});
  panel->setPosition(window.width / 2, top);
  screen->addChild(panel, 1);

  auto heading = StrokedLabel::labelWithString(title, "Gomo", static_cast<int>(24 * r), 3, kOutline);
  heading->setScale(std::min(1.0f, (width - 16 * r) / std::max(heading->contentSize().width, 1.0f)));
  heading->setPosition(window.width / 2, top - 24 * r);
  screen->addChild(heading, 2);
  return screen;
}

SystemScreen::SystemScreen(float ratio, PanelMaker panelMaker) : _r(ratio), _panelMaker(std::move(panelMaker)) {}

int SystemScreen::pageCount() const {
  return std::max(1, static_cast<int>((_rows.size() + kRowsPerPage - 1) / kRowsPerPage));
}

void SystemScreen::setRows(std::vector<Row> rows) {
  _rows = std::move(rows);
  showPage(0);
  layoutButtons();
}

void SystemScreen::showPage(int page) {
  _page = std::clamp(page, 0, pageCount() - 1);
  if (_content) _content->removeFromParent();
  _content = engine::Node::create();
  addChild(_content, 2);

  const float r = _r, left = _panelArea.minX(), right = _panelArea.maxX();
  const float rowHeight = (_panelArea.size.height - 115 * r) / kRowsPerPage;
  const float firstRow = _panelArea.maxY() - 55 * r - rowHeight / 2;
  const size_t first = static_cast<size_t>(_page) * kRowsPerPage;
  for (size_t i = first; i < std::min(_rows.size(), first + kRowsPerPage); ++i) {
    const Row& row = _rows[i];
    const float y = firstRow - static_cast<float>(i - first) * rowHeight;
    float textX = left + 8 * r;
    const float iconSize = std::min(rowHeight - 4 * r, 36 * r);
    if (auto icon = row.icon.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(row.icon)) {
      const engine::Size size = icon->contentSize();
      icon->setScale(iconSize / std::max({size.width, size.height, 1.0f}));
      icon->setPosition(textX + iconSize / 2, y);
      _content->addChild(icon);
      textX += iconSize + 6 * r;
    }
    const engine::Color3B colour = row.done ? kDoneColor : kTextColor;
    const float textY = row.detail.empty() ? y : y + 7 * r;
    _content->addChild(label(row.text, 14 * r, colour, {0, 0.5f}, {textX, textY}));
    if (!row.detail.empty()) _content->addChild(label(row.detail, 10 * r, kDetailColor, {0, 0.5f}, {textX, y - 8 * r}));
    if (!row.value.empty()) _content->addChild(label(row.value, 14 * r, colour, {1, 0.5f}, {right - 8 * r, y}));
  }
}

void SystemScreen::setPicture(std::shared_ptr<engine::Node> picture, const std::string& caption) {
  if (_content) _content->removeFromParent();
  _content = engine::Node::create();
  addChild(_content, 2);
  const float r = _r;
  const engine::Size room{_panelArea.size.width - 30 * r, _panelArea.size.height - 170 * r};
  const engine::Size size = picture->contentSize();
  picture->setScale(std::min(room.width / std::max(size.width, 1.0f), room.height / std::max(size.height, 1.0f)));
  picture->setAnchorPoint({0.5f, 1});
  picture->setPosition(_panelArea.midX(), _panelArea.maxY() - 50 * r);
  _content->addChild(picture);
  _caption = engine::LabelTTF::create(caption, "Gomo", 12 * r, {room.width, 50 * r}, engine::TextAlignment::Center);
  _caption->setColor(kTextColor);
  _caption->setAnchorPoint({0.5f, 1});
  _caption->setPosition(_panelArea.midX(), _panelArea.maxY() - 56 * r - room.height);
  _content->addChild(_caption);
}

void SystemScreen::setCaption(const std::string& caption) {
  if (_caption) _caption->setString(caption);
}

void SystemScreen::setButtons(std::vector<Button> buttons) {
  _buttons = std::move(buttons);
  layoutButtons();
}

void SystemScreen::layoutButtons() {
  for (const auto& [node, action] : _buttonNodes) node->removeFromParent();
  _buttonNodes.clear();
  std::vector<Button> all = _buttons;
  if (pageCount() > 1) {
    const std::string text = os::localizedString("system_next_page") + " " + std::to_string(_page + 1) +
                             "/" + std::to_string(pageCount());
    all.push_back({text, [this] {
                     showPage((_page + 1) % pageCount());
                     layoutButtons();
                   }});
  }
  // Each button is at least 88 points wide and wide enough for its text; the row is centred in the panel.
  const float r = _r, gap = 10 * r;
  const int height = static_cast<int>(32 * r);
  std::vector<std::shared_ptr<StrokedLabel>> texts;
  std::vector<int> widths;
  float rowWidth = -gap;
  for (const Button& button : all) {
    texts.push_back(StrokedLabel::labelWithString(button.text, "Gomo", static_cast<int>(15 * r), 2, kOutline));
    widths.push_back(static_cast<int>(std::max(88 * r, texts.back()->contentSize().width + 16 * r)));
    rowWidth += static_cast<float>(widths.back()) + gap;
  }
  float x = _panelArea.midX() - rowWidth / 2;
  for (size_t i = 0; i < all.size(); ++i) {
    auto button = _panelMaker(widths[i], height);
    button->setColor(kButtonTint);
    button->setAnchorPoint({0, 0.5f});
    button->setPosition(x, _panelArea.minY() + 14 * r + static_cast<float>(height) / 2);
    texts[i]->setPosition(static_cast<float>(widths[i]) / 2, static_cast<float>(height) / 2);
    button->addChild(texts[i]);
    addChild(button, 3);
    _buttonNodes.emplace_back(button, all[i].action);
    x += static_cast<float>(widths[i]) + gap;
  }
}

std::vector<engine::Rect> SystemScreen::buttonAreas() const {
  std::vector<engine::Rect> areas;
  for (const auto& [node, action] : _buttonNodes) areas.push_back(node->boundingBox());
  return areas;
}

void SystemScreen::present(engine::Node& host) {
  host.addChild(std::static_pointer_cast<SystemScreen>(shared_from_this()), kZOrder);
  registerTargetedTouches(kTouchPriority, true);
  _presented = true;
}

void SystemScreen::dismiss() {
  if (!_presented) return;
  _presented = false;
  unregisterTouches();
  removeFromParent();
}

bool SystemScreen::touchBegan(const engine::Touch&) { return _presented; }

void SystemScreen::touchEnded(const engine::Touch& touch) {
  for (const auto& [node, action] : _buttonNodes) {
    if (!node->boundingBox().containsPoint(touch.location)) continue;
    // The action may dismiss this screen or rebuild its buttons: it runs from copies.
    auto self = shared_from_this();
    auto run = action;
    if (run) run();
    return;
  }
}
