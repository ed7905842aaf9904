#pragma once
// A screen laid over the whole game while the game goes on behind it: an opaque backdrop and a panel with a
// title, then either a list of rows shown a page at a time or a picture with a caption, and a row of buttons
// along the panel's bottom. While it is up it takes every touch, so nothing beneath it can be pressed; a touch
// that ends on a button runs that button's action. A list longer than a page gets a button that turns the page.
//
// The panel lies below the banner strip at the top of the window. Sizes are phone points times the ratio.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/label_ttf.h"
#include "engine/layer.h"
#include "engine/menu.h"

namespace game {

class SystemScreen : public engine::Layer {
 public:
  // More urgent than the menus, so the game's buttons beneath never hear a touch.
  static constexpr int kTouchPriority = engine::Menu::kHandlerPriority - 72;
  static constexpr int kRowsPerPage = 8;

  struct Row {
    std::string icon;  // a sprite frame; empty or missing shows none
    std::string text;
    std::string detail;  // a smaller second line
    std::string value;   // right-aligned
    bool done = false;   // shown in the highlight colour
  };
  struct Button {
    std::string text;
    std::function<void()> action;
  };
  // Makes the panel, of that size in points, that the screen lies on.
  using PanelMaker = std::function<std::shared_ptr<engine::Node>(int width, int height)>;

  static std::shared_ptr<SystemScreen> create(const std::string& title, engine::Size window, float ratio,
                                              PanelMaker panelMaker);
  SystemScreen(float ratio, PanelMaker panelMaker);

  void setRows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return rows_; }
  // The picture is scaled to fit the panel's middle; the caption goes below it.
  void setPicture(std::shared_ptr<engine::Node> picture, const std::string& caption);
  void setCaption(const std::string& caption);
  std::string caption() const { return caption_ ? caption_->string() : std::string(); }
  void setButtons(std::vector<Button> buttons);

  // Lays the screen over the host (the running scene) and starts taking touches; dismiss undoes both.
  void present(engine::Node& host);
  void dismiss();
  bool isPresented() const { return presented_; }

  int page() const { return page_; }
  int pageCount() const;
  void showPage(int page);
  // Where the buttons are, in window points (their order: the given buttons, then the page button).
  std::vector<engine::Rect> buttonAreas() const;

  bool touchBegan(const engine::Touch& touch) override;
  void touchEnded(const engine::Touch& touch) override;

 private:
  void layoutButtons();

  float r_;
  PanelMaker panelMaker_;
  engine::Rect panelArea_;
  std::shared_ptr<engine::Node> content_;  // the rows of the page shown, or the picture
  std::shared_ptr<engine::LabelTTF> caption_;
  std::vector<Row> rows_;
  int page_ = 0;
  std::vector<Button> buttons_;
  std::vector<std::pair<std::shared_ptr<engine::Node>, std::function<void()>>> buttonNodes_;
  bool presented_ = false;
};

}  // namespace game
