/*
 * Shows queued title and detail pairs one at a time, each as a panel that slides down from just
 * above the window's top edge, waits, then slides back up. present appends to the queue and calls
 * showNext only when no panel is on its way. showNext builds the panel, and its action sequence
 * ends by calling showNext again, which removes that panel and takes the next entry.
 * presentAchievement and the presenter installed by showBannersOf both feed present. showBannersOf
 * and showNext reach shared_from_this, so the banner must already be held by a shared_ptr.
 */
#include "app/completion_banner.h"

#include <algorithm>

#include "app/overlay_style.h"
#include "data/asset_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label_ttf.h"
#include "nodes/stroked_label.h"
#include "services/game_center.h"

namespace app {

namespace {

using overlay_style::box;
using overlay_style::fitWidth;

// Phone points; everything is scaled by the device's ratio.
constexpr float kWidth = 300, kHeight = 50, kMargin = 8, kPadding = 10, kEdge = 2;
constexpr float kTitleSize = 15, kDetailSize = 12;

}  // namespace

std::shared_ptr<CompletionBanner> CompletionBanner::create(engine::Size window, float ratio) {
  return std::make_shared<CompletionBanner>(window, ratio);
}

CompletionBanner::CompletionBanner(engine::Size window, float ratio)
    : window_(window),
      ratio_(ratio),
      panelSize_{std::min(window.width - 2 * kMargin * ratio, kWidth * ratio), kHeight * ratio} {}

void CompletionBanner::showBannersOf(services::GameCenter& center) {
  // The presenter keeps only a weak pointer, so a banner destroyed while the service still holds
  // the callback turns it into a no-op.
  std::weak_ptr<CompletionBanner> weak = std::static_pointer_cast<CompletionBanner>(shared_from_this());
  center.setCompletionBannerPresenter([weak](const std::string& identifier) {
    if (auto banner = weak.lock()) banner->presentAchievement(identifier);
  });
}

void CompletionBanner::presentAchievement(const std::string& identifier) {
  const auto& catalogue = data::AssetManager::instance().achievements();
  const auto found = catalogue.find(identifier);
  // A missing identifier or a null catalogue entry still gets a banner, titled with the raw
  // identifier and with no detail line.
  if (found == catalogue.end() || !found->second) {
    present(identifier, "");
    return;
  }
  present(found->second->name, found->second->preDescription);
}

void CompletionBanner::present(const std::string& title, const std::string& detail) {
  queue_.push_back({title, detail});
  // While a panel runs, the entry just waits; that panel's final callback reaches it in queue
  // order.
  if (!panel_) showNext();
}

engine::Rect CompletionBanner::panelArea() const {
  // While idle the origin is at the window's top edge, so the reported area lies wholly above the
  // visible window.
  const engine::Point at = panel_ ? panel_->position() : engine::Point{0, window_.height};
  return {at, panelSize_};
}

void CompletionBanner::showNext() {
  // Runs both to start the first banner and at the end of each sequence, so the finished panel is
  // dropped before the next is built.
  if (panel_) panel_->removeFromParent();
  panel_ = nullptr;
  if (queue_.empty()) {
    title_.clear();
    return;
  }
  const Banner banner = queue_.front();
  queue_.pop_front();
  title_ = banner.title;

  const float r = ratio_;
  const float width = panelSize_.width, height = panelSize_.height;
  const float inner = width - 2 * kPadding * r;
  panel_ = engine::Node::create();
  panel_->setContentSize(panelSize_);
  const float edge = kEdge * r;
  // The edge box is one edge width larger on every side and sits beneath the panel box (z 0 under
  // 1), leaving a thin light frame.
  panel_->addChild(box(overlay_style::kPanelEdge, {{-edge, -edge}, {width + 2 * edge, height + 2 * edge}}), 0);
  panel_->addChild(box(overlay_style::kPanel, {{0, 0}, panelSize_}), 1);

  auto title = nodes::StrokedLabel::labelWithString(banner.title, overlay_style::kFont,
                                                    static_cast<int>(kTitleSize * r), 2, overlay_style::kOutline);
  fitWidth(*title, inner);
  title->setAnchorPoint({0, 1});
  // The title hangs from its top-left corner 6 scaled points below the top, and the detail sits on
  // its bottom-left corner 7 points above the bottom; fitWidth only ever shrinks them to the
  // padded width.
  title->setPosition(kPadding * r, height - 6 * r);
  panel_->addChild(title, 2);
  if (!banner.detail.empty()) {
    auto detail = engine::LabelTTF::create(banner.detail, overlay_style::kFont, kDetailSize * r);
    detail->setColor(overlay_style::kText);
    fitWidth(*detail, inner);
    detail->setAnchorPoint({0, 0});
    detail->setPosition(kPadding * r, 7 * r);
    panel_->addChild(detail, 2);
  }

  // Off the top edge, down into view, a moment there, back up; then the next one.
  const float x = (window_.width - width) / 2;
  // Hidden is one edge width above the window, so the frame is out of view too; shown leaves one
  // margin between the panel and the top edge.
  const engine::Point hidden{x, window_.height + edge};
  const engine::Point shown{x, window_.height - kMargin * r - height};
  panel_->setPosition(hidden);
  addChild(panel_);
  std::weak_ptr<CompletionBanner> weak = std::static_pointer_cast<CompletionBanner>(shared_from_this());
  panel_->runAction(
      engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, shown), engine::DelayTime::create(kShowSeconds),
                                engine::MoveTo::create(kSlideSeconds, hidden), engine::CallFunc::create([weak] {
                                  // Each banner takes 0.3 + 2.5 + 0.3 = 3.1 seconds; if the banner
                                  // node is gone by then, the chain simply stops.
                                  if (auto self = weak.lock()) self->showNext();
                                })}));
}

}  // namespace app
