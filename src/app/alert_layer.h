#pragma once
// The presenter of the game's modal alerts: drawn over whatever scene runs (the director's notification node),
// it shows the alert on screen as a dimmed backdrop and a panel with the title, the wrapped message, a one-line
// text field when the alert has one, and the buttons in a row (stacked when the row does not fit the panel).
// While an alert is up it takes every touch, so nothing beneath it hears one; a touch that ends on a button
// answers the alert with that button's index and the field's text, and the next queued alert appears.
//
// The text field takes the keyboard through the shell while it is shown: typed text is appended, backspace
// removes the last character and return presses the last button (the one that is not cancel, when there are
// two or more). The panel's look follows the game's own overlay screens.
//
// The layer also carries the Game Center completion banners (completion_banner.h): drawn above everything, alert
// included, and taking no touch.
#include <memory>
#include <string>
#include <vector>

#include "app/completion_banner.h"
#include "engine/geometry.h"
#include "engine/label_ttf.h"
#include "engine/layer.h"
#include "services/alert_center.h"
#include "shell/shell.h"

namespace app {

class AlertLayer : public engine::Layer {
 public:
  // More urgent than any of the game's handlers, its overlay screens included.
  static constexpr int kTouchPriority = -1'000'000;

  // Makes the layer, lays it over every scene and registers it as the alert presenter.
  static std::shared_ptr<AlertLayer> install();
  // Undoes install: no presenter, nothing drawn over the scenes.
  void uninstall();

  // Shows the alert (on the main thread; posted there when called from another one).
  void present(const services::Alert& alert);
  bool isShowing() const { return showing_; }
  const std::shared_ptr<CompletionBanner>& completionBanner() const { return completionBanner_; }

  // Where things are while an alert is shown, in window points (origin bottom-left).
  engine::Rect panelArea() const { return panelArea_; }
  const std::vector<engine::Rect>& buttonAreas() const { return buttonAreas_; }
  // The text typed into the field so far.
  const std::string& text() const { return text_; }

  // What the shell delivers from the keyboard while the field is shown.
  void handleTextInput(const shell::TextInput& input);

  bool touchBegan(const engine::Touch& touch) override;
  void touchEnded(const engine::Touch& touch) override;

 private:
  void build(const services::Alert& alert);
  void layOutButtons(const std::vector<std::string>& titles, bool row, float left, float width, float bottom);
  void showFieldText();
  void answer(size_t button);
  void clear();

  std::shared_ptr<CompletionBanner> completionBanner_;
  bool showing_ = false;
  engine::Rect panelArea_;
  std::vector<engine::Rect> buttonAreas_;
  bool hasField_ = false;
  std::string placeholder_;
  std::string text_;
  engine::Rect fieldArea_;
  std::shared_ptr<engine::LabelTTF> fieldLabel_;
};

}  // namespace app
