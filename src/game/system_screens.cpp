// The score screen's and the achievement popup's ways out of the game: the share sheet with a screenshot, the
// Game Center achievement and leaderboard screens, and the feedback mail. The share sheet and the Game Center
// screens are laid over the running scene while the game goes on behind them; the mail goes to the desktop's
// mail program.
#include <ctime>
#include <map>

#include "data/asset_manager.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "engine/render_texture.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"
#include "os/log.h"
#include "os/settings.h"
#include "services/desktop_open.h"
#include "services/game_center.h"
#include "services/mail_draft.h"
#include "services/sharing.h"

namespace game {

namespace {

constexpr const char* kShareTitle = "My high scores on Zorpa!";
constexpr const char* kShareText = "Get it from the App Store:";
constexpr const char* kFeedbackSubject = "Feedback on Zorpa";
constexpr const char* kLeaderboard = "zorpa_global";

std::string percentText(double percent) { return std::to_string(static_cast<int>(percent)) + "%"; }

std::string dayOf(double secondsSince1970) {
  const std::time_t time = static_cast<std::time_t>(secondsSince1970);
  std::tm day{};
  localtime_r(&time, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

}  // namespace

// The score screen's panel at full strength: a screen over the whole game hides what lies beneath it.
SystemScreen::PanelMaker NinjaGame::systemScreenPanels() {
  return [this](int width, int height) -> std::shared_ptr<engine::Node> { return scoreBGSpriteWidth(width, height); };
}

void NinjaGame::presentScreen(std::shared_ptr<SystemScreen> screen) {
  dismissScreen();
  presentedScreen_ = std::move(screen);
  presentedScreen_->present(parent() ? *parent() : static_cast<engine::Node&>(*this));
}

void NinjaGame::dismissScreen() {
  if (presentedScreen_) presentedScreen_->dismiss();
  presentedScreen_.reset();
}

std::shared_ptr<engine::RenderTexture> NinjaGame::takeScreenshot() {
  auto canvas =
      engine::RenderTexture::create(static_cast<int>(_windowSize.width), static_cast<int>(_windowSize.height));
  if (!canvas) return nullptr;
  // Where the layer paints nothing the screen shows the director's clear colour, and so does the picture.
  canvas->beginWithClear(engine::Director::instance().clearColor());
  visit(canvas->renderer());
  canvas->end();
  return canvas;
}

void NinjaGame::shareSocial() {
  engine::Director::instance().setNextDeltaTimeZero(true);
  if (auto screenshot = takeScreenshot()) {
    showShareSheet(*screenshot);
  } else {
    os::log("#Error: Share sheet: no screenshot could be taken; nothing to share");
  }
  // The sheet may have taken the end of the touch the layer follows.
  device::GuiManager::instance().setTouchesReset(true);
}

void NinjaGame::showShareSheet(engine::RenderTexture& screenshot) {
  std::optional<engine::Image> image = screenshot.newImage();
  if (!image) return;
  image->unpremultiply();
  auto item = std::make_shared<services::ShareItem>();
  item->width = image->width;
  item->height = image->height;
  item->pixels.assign(image->pixels.begin(), image->pixels.end());
  item->title = kShareTitle;
  // The link is the product's page as the sharing configuration answers it (none when it names none).
  const auto configuration = services::Sharing::instance().configuration();
  item->url = configuration ? configuration->appURL() : "";
  item->text = kShareText;

  auto sheet = SystemScreen::create(item->title, _windowSize, _ipadRatio, systemScreenPanels());
  auto picture = engine::Sprite::createWithTexture(screenshot.texture());
  picture->setFlipY(true);
  sheet->setPicture(picture, item->url.empty() ? item->text : item->text + " " + item->url);
  std::weak_ptr<SystemScreen> weakSheet = sheet;
  sheet->setButtons({
      {os::localizedString("share_save"),
       [this, item, weakSheet] {
         auto shown = weakSheet.lock();
         if (!shown) return;
         const auto saved = services::Sharing::instance().share(*item);
         shown->setCaption(saved ? os::localizedString("share_saved") + " " + saved->filename().string()
                                 : os::localizedString("share_not_saved"));
         shown->setButtons({{os::localizedString("system_done"), [this] { closeShareSheet(); }}});
       }},
      {os::localizedString("system_cancel"), [this] { closeShareSheet(); }},
  });
  presentScreen(sheet);
}

void NinjaGame::closeShareSheet() {
  dismissScreen();
  // As at its opening: the time the player spent in the sheet does not reach the game as one long frame.
  engine::Director::instance().setNextDeltaTimeZero(true);
}

std::shared_ptr<SystemScreen> NinjaGame::achievementsScreen(const services::GameCenter& gameCenter) {
  if (!gameCenter.isAvailable()) return nullptr;
  std::map<std::string, double> reported;
  for (const auto& progress : gameCenter.achievements()) reported[progress.identifier] = progress.percentComplete;
  std::vector<SystemScreen::Row> rows;
  // In the catalogue's own order, which groups and grades them (the medals from bronze up).
  for (const auto& achievement : data::AssetManager::instance().achievementsInFileOrder()) {
    const std::string& identifier = achievement->identifier;
    const double percent = reported.count(identifier) ? reported[identifier] : 0;
    rows.push_back({identifier, achievement->name, achievement->preDescription, percentText(percent), percent >= 100});
  }
  auto screen =
      SystemScreen::create(os::localizedString("button_achievements"), _windowSize, _ipadRatio, systemScreenPanels());
  screen->setRows(std::move(rows));
  screen->setButtons({{os::localizedString("system_done"), [this] { achievementViewControllerDidFinish(); }}});
  return screen;
}

std::shared_ptr<SystemScreen> NinjaGame::leaderboardScreen(const services::GameCenter& gameCenter) {
  if (!gameCenter.isAvailable()) return nullptr;
  std::vector<SystemScreen::Row> rows;
  for (const auto& entry : gameCenter.leaderboard(kLeaderboard))
    rows.push_back({"", std::to_string(entry.rank) + ". " + entry.alias, dayOf(entry.date), std::to_string(entry.value),
                    entry.alias == gameCenter.alias()});
  if (rows.empty()) rows.push_back({"", os::localizedString("leaderboard_empty"), "", "", false});
  auto screen =
      SystemScreen::create(os::localizedString("button_leaderboards"), _windowSize, _ipadRatio, systemScreenPanels());
  screen->setRows(std::move(rows));
  screen->setButtons({{os::localizedString("system_done"), [this] { leaderboardViewControllerDidFinish(); }}});
  return screen;
}

void NinjaGame::openGameCenterAchievements() {
  if (auto screen = achievementsScreen(services::GameCenter::instance())) presentScreen(std::move(screen));
}

void NinjaGame::openGameCenterLeaderboards() {
  if (auto screen = leaderboardScreen(services::GameCenter::instance())) presentScreen(std::move(screen));
}

void NinjaGame::achievementViewControllerDidFinish() { dismissScreen(); }

void NinjaGame::leaderboardViewControllerDidFinish() { dismissScreen(); }

// The feedback goes to the support address (the setting "support_email") through the desktop's mail program as a
// mailto: link; without a program to take it, the message is kept as a draft in the data folder, the way a mail
// composer saves one. Without an address the mail still opens, with no recipient, so the player's press is answered
// and the player can fill one in.
void NinjaGame::composeFeedbackMail() {
  const std::string address = os::Settings::value("support_email");
  if (address.empty())
    os::logOnce("Feedback mail: the setting support_email is not set; the mail goes out without a recipient");
  if (services::openWithDesktop(services::percentEscape("mailto:" + address + "?&subject=" + kFeedbackSubject))) return;
  mailComposeController(
      services::saveMailDraft(address.empty() ? std::vector<std::string>{} : std::vector{address}, kFeedbackSubject));
}

void NinjaGame::mailComposeController(services::MailComposeResult result) {
  switch (result) {
    case services::MailComposeResultCancelled:
      os::log("Mail cancelled: you cancelled the operation and no email message was queued.");
      break;
    case services::MailComposeResultSaved:
      os::log("Mail saved: you saved the email message in the drafts folder.");
      break;
    case services::MailComposeResultSent:
      os::log("Mail send: the email message is queued in the outbox. It is ready to send.");
      break;
    case services::MailComposeResultFailed:
      os::log("Mail failed: the email message was not saved or queued, possibly due to an error.");
      break;
    default:
      os::log("Mail not sent.");
  }
}

}  // namespace game
