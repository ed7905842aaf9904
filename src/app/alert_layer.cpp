/*
 * Draws one modal alert at a time over every scene, takes all touches and keyboard input while it
 * is up, and hands the answer back to the alert center. The alert center reaches the layer through
 * a presenter that install registers; present clears the previous alert, build lays out the new
 * one's nodes and the touch areas of its buttons, and answer or uninstall removes them again
 * through clear. The completion banner is a child that clear never removes, so it outlives every
 * alert.
 */
#include "app/alert_layer.h"

#include <algorithm>

#include "app/overlay_style.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "engine/font_library.h"
#include "engine/layer_color.h"
#include "nodes/stroked_label.h"
#include "os/main_queue.h"

namespace app {

namespace {

using overlay_style::box;
using overlay_style::fitWidth;
using overlay_style::kFont;
using overlay_style::kOutline;
using overlay_style::kPanel;
using overlay_style::kPanelEdge;
using overlay_style::kText;

// The overlay screens' colours beyond the shared ones: a dim backdrop, darker buttons, a white field.
constexpr engine::Color4B kBackdrop{0, 0, 0, 150};
constexpr engine::Color4B kButton{96, 84, 124, 255};
constexpr engine::Color4B kField{250, 250, 250, 255};
constexpr engine::Color3B kFieldText{20, 20, 20}, kPlaceholder{150, 150, 150};

// Phone points; everything is scaled by the device's ratio.
constexpr float kPanelWidth = 280, kMargin = 20, kPadding = 14, kGap = 8;
constexpr float kTitleSize = 18, kMessageSize = 13, kButtonSize = 15, kFieldSize = 14;
constexpr float kButtonHeight = 34, kFieldHeight = 30;
constexpr int kCompletionBannerZOrder = 10;  // above the alert's nodes

// Drops the last UTF-8 character.
void removeLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

std::shared_ptr<AlertLayer> AlertLayer::install() {
  auto layer = std::make_shared<AlertLayer>();
  layer->setContentSize(engine::Director::instance().winSize());
  layer->completionBanner_ = CompletionBanner::create(layer->contentSize(), device::GuiManager::instance().ipadRatio());
  // Its z-order of 10 is above every alert node (0 to 3), so banners draw over the alert.
  layer->addChild(layer->completionBanner_, kCompletionBannerZOrder);
  engine::Director::instance().setNotificationNode(layer);
  std::weak_ptr<AlertLayer> weak = layer;
  // The presenter holds only a weak pointer, so it does not keep the layer alive; an alert that
  // arrives after the layer is gone is dropped.
  services::AlertCenter::instance().setPresenter([weak](const services::Alert& alert) {
    // Alerts may be shown from any thread; the layer lives on the main one.
    auto show = [weak, alert] {
      if (auto self = weak.lock()) self->present(alert);
    };
    if (os::MainQueue::instance().isMainThread()) {
      show();
    } else {
      os::MainQueue::instance().post(show);
    }
  });
  return layer;
}

void AlertLayer::uninstall() {
  services::AlertCenter::instance().setPresenter(nullptr);
  clear();
  unregisterTouches();
  engine::Director& director = engine::Director::instance();
  // Another node may have taken the notification slot since install; only this layer's own entry
  // is cleared.
  if (director.notificationNode().get() == this) director.setNotificationNode(nullptr);
}

void AlertLayer::present(const services::Alert& alert) {
  clear();
  build(alert);
  showing_ = true;
  // Registering again is harmless and brings the handler back if the director dropped every handler.
  registerTargetedTouches(kTouchPriority, true);
  // The text handler is set after build, because build is what sets hasField_ from the alert.
  if (hasField_) {
    std::weak_ptr<AlertLayer> weak = std::static_pointer_cast<AlertLayer>(shared_from_this());
    shell::Shell::instance().setTextInputHandler([weak](const shell::TextInput& input) {
      if (auto self = weak.lock()) self->handleTextInput(input);
    });
  }
}

void AlertLayer::build(const services::Alert& alert) {
  const engine::Size window = contentSize();
  const float r = device::GuiManager::instance().ipadRatio();
  // With r = 1 on a 320-point window, width = min(320 - 40, 280) = 280, so inner = 280 - 28 = 252.
  const float width = std::min(window.width - 2 * kMargin * r, kPanelWidth * r);
  const float inner = width - 2 * kPadding * r;

  auto title = nodes::StrokedLabel::labelWithString(alert.title, kFont, static_cast<int>(kTitleSize * r), 2, kOutline);
  fitWidth(*title, inner);
  auto message =
      engine::LabelTTF::create(alert.message, kFont, kMessageSize * r, {inner, 0}, engine::TextAlignment::Center);
  message->setColor(kText);

  // The button row holds equal buttons; when a title does not fit its share they are stacked instead.
  const size_t count = alert.buttons.size();
  // Two buttons in that panel get (252 - 8) / 2 = 122 points each, and a title fits only if its
  // measured width plus 16 is at most 122.
  const float share = (inner - kGap * r * static_cast<float>(count > 0 ? count - 1 : 0)) /
                      static_cast<float>(std::max<size_t>(count, 1));
  engine::TextLayout buttonText;
  buttonText.fontName = kFont;
  buttonText.fontSize = kButtonSize * r;
  const bool row = std::all_of(alert.buttons.begin(), alert.buttons.end(), [&](const std::string& text) {
    return engine::FontLibrary::instance().measureText(text, buttonText).width + 16 * r <= share;
  });
  // A row takes one line, or none when there are no buttons; a stack takes one line per button, so
  // three stacked buttons need 3 × 34 + 2 × 8 = 118 points.
  const size_t lines = row ? std::min<size_t>(count, 1) : count;
  const float buttonsHeight =
      static_cast<float>(lines) * kButtonHeight * r + static_cast<float>(lines > 0 ? lines - 1 : 0) * kGap * r;

  const float titleHeight = title->contentSize().height * title->scale();
  // The gap below the message is counted only when there is a message, matching the skipped step
  // in the layout below.
  const float messageHeight = alert.message.empty() ? 0 : message->contentSize().height + kGap * r;
  const float fieldHeight = alert.hasTextField ? (kFieldHeight + 1.5f * kGap) * r : 0;
  const float height = 2 * kPadding * r + titleHeight + kGap * r + messageHeight + fieldHeight + buttonsHeight;
  // The panel is centred in the window, and its height adds up the padding and every part measured
  // above.
  panelArea_ = {{(window.width - width) / 2, (window.height - height) / 2}, {width, height}};

  addChild(box(kBackdrop, {{0, 0}, window}), 0);
  const float edge = 2 * r;
  addChild(
      box(kPanelEdge, {{panelArea_.minX() - edge, panelArea_.minY() - edge}, {width + 2 * edge, height + 2 * edge}}),
      1);
  addChild(box(kPanel, panelArea_), 1);

  const float left = panelArea_.minX() + kPadding * r;
  // Layout runs from the top of the panel downwards, and y always marks the lower edge of the last
  // part placed.
  float y = panelArea_.maxY() - kPadding * r;
  title->setAnchorPoint({0.5f, 1});
  title->setPosition(panelArea_.midX(), y);
  addChild(title, 2);
  y -= titleHeight + kGap * r;
  if (!alert.message.empty()) {
    message->setAnchorPoint({0.5f, 1});
    message->setPosition(panelArea_.midX(), y);
    addChild(message, 2);
    y -= messageHeight;
  }

  hasField_ = alert.hasTextField;
  placeholder_ = alert.textFieldPlaceholder;
  text_.clear();
  if (hasField_) {
    fieldArea_ = {{left, y - kFieldHeight * r}, {inner, kFieldHeight * r}};
    addChild(box(kField, fieldArea_), 2);
    fieldLabel_ = engine::LabelTTF::create("", kFont, kFieldSize * r);
    fieldLabel_->setAnchorPoint({0, 0.5f});
    fieldLabel_->setPosition(fieldArea_.minX() + 6 * r, fieldArea_.midY());
    addChild(fieldLabel_, 3);
    showFieldText();
  }

  // Buttons are placed upwards from the bottom padding, independently of y, since their total
  // height is already in the panel's height.
  layOutButtons(alert.buttons, row, left, inner, panelArea_.minY() + kPadding * r);
}

void AlertLayer::layOutButtons(const std::vector<std::string>& titles, bool row, float left, float width,
                               float bottom) {
  const float r = device::GuiManager::instance().ipadRatio();
  const float height = kButtonHeight * r, gap = kGap * r;
  const float count = static_cast<float>(titles.size());
  const float buttonWidth = row ? (width - gap * (count - 1)) / count : width;
  for (size_t i = 0; i < titles.size(); ++i) {
    const float index = static_cast<float>(i);
    // A row runs left to right; a stack runs top to bottom, both in the alert's order.
    const engine::Rect area =
        row ? engine::Rect{{left + index * (buttonWidth + gap), bottom}, {buttonWidth, height}}
            : engine::Rect{{left, bottom + (count - 1 - index) * (height + gap)}, {buttonWidth, height}};
    addChild(box(kButton, area), 2);
    auto text = nodes::StrokedLabel::labelWithString(titles[i], kFont, static_cast<int>(kButtonSize * r), 2, kOutline);
    fitWidth(*text, buttonWidth - 8 * r);
    text->setPosition(area.midX(), area.midY());
    addChild(text, 3);
    // buttonAreas_ keeps the alert's button order, so an area's index is the index given to
    // answer.
    buttonAreas_.push_back(area);
  }
}

void AlertLayer::showFieldText() {
  // The caret sits after the text; an empty field shows its placeholder instead, when it has one.
  const bool placeholder = text_.empty() && !placeholder_.empty();
  fieldLabel_->setString(placeholder ? placeholder_ : text_ + "|");
  fieldLabel_->setColor(placeholder ? kPlaceholder : kFieldText);
  // The 12 points leave 6 on each side, matching the label's 6-point inset from the field's left
  // edge.
  fitWidth(*fieldLabel_, fieldArea_.size.width - 12 * device::GuiManager::instance().ipadRatio());
}

void AlertLayer::handleTextInput(const shell::TextInput& input) {
  if (!showing_ || !hasField_) return;
  switch (input.kind) {
    case shell::TextInput::Kind::Text:
      text_ += input.text;
      break;
    case shell::TextInput::Kind::Backspace:
      removeLastCharacter(text_);
      break;
    case shell::TextInput::Kind::Return:
      // It returns at once without redrawing the field, because answer has already cleared the
      // layer and fieldLabel_ is null.
      if (!buttonAreas_.empty()) answer(buttonAreas_.size() - 1);
      return;
  }
  showFieldText();
}

// The touch is claimed only while an alert is showing, so touches pass through to the scene
// otherwise.
bool AlertLayer::touchBegan(const engine::Touch&) { return showing_; }

void AlertLayer::touchEnded(const engine::Touch& touch) {
  if (!showing_) return;
  for (size_t i = 0; i < buttonAreas_.size(); ++i) {
    // The first area containing the touch answers; a touch that ends outside every button does
    // nothing.
    if (buttonAreas_[i].containsPoint(touch.location)) {
      answer(i);
      return;
    }
  }
}

void AlertLayer::answer(size_t button) {
  // The answer may present the next alert at once, so this one is gone first.
  const std::string text = text_;
  clear();
  services::AlertCenter::instance().answer(static_cast<int>(button), text);
}

void AlertLayer::clear() {
  // This runs before hasField_ is reset, so the shell's handler is dropped only when this alert
  // had set one.
  if (hasField_) shell::Shell::instance().setTextInputHandler(nullptr);
  // The alert's nodes go; a completion banner on its way stays.
  const auto children = this->children();
  for (const auto& child : children) {
    if (child != completionBanner_) removeChild(child.get());
  }
  showing_ = false;
  hasField_ = false;
  buttonAreas_.clear();
  fieldLabel_ = nullptr;
  text_.clear();
}

}  // namespace app
