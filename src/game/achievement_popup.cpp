// The achievement popup: the achievements a run completed wait in a queue and, once the score screen is up, pop
// up one at a time in a window standing on the bottom edge of the screen, the last queued first. Each OK opens
// the next; after the last one the menu comes back.
#include "audio/audio_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/coloured_label.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"
#include "os/log.h"

namespace game {

namespace {

constexpr engine::Color3B kNameColor{255, 69, 69};
constexpr engine::Color3B kOkColor{9, 158, 84};

std::shared_ptr<nodes::StrokedLabel> blackOutlined(const std::string& text, const std::string& font, int fontSize,
                                                   int outlineSize) {
  return nodes::StrokedLabel::labelWithString(text, font, fontSize, outlineSize, engine::Color3B::black());
}

}  // namespace

void NinjaGame::showNewAchievementFromStack() {
  if (_achievementsGotOnThisRun.empty()) {
    if (_menuNode) _menuNode->setVisible(true);
    return;
  }
  initAchievementNode(*_achievementsGotOnThisRun.back());
  _achievementsGotOnThisRun.pop_back();
  audio::AudioManager::instance().playAudioEffect("achievement", "normal");
}

void NinjaGame::initAchievementNode(const data::Achievement& achievement) {
  const float r = _ipadRatio;
  auto popup = engine::Sprite::createWithSpriteFrameName("achievements_bg");
  if (!popup) {
    // No window means no OK button either: the menu must not stay hidden behind a popup that cannot close.
    os::logf("Achievement popup: no window frame for %s", achievement.identifier.c_str());
    if (_menuNode) _menuNode->setVisible(true);
    return;
  }
  if (_menuNode) _menuNode->setVisible(false);
  _achievementNode = popup;
  popup->setAnchorPoint({0.5f, 0});
  popup->setPosition(_windowSize.width / 2, 0);
  addChild(popup, 2);
  const float W = popup->contentSize().width, H = popup->contentSize().height;

  // The glow turns with the layer's frame step.
  _rotatingAchievementBg = engine::Sprite::createWithSpriteFrameName("achievementglow");
  if (_rotatingAchievementBg) {
    _rotatingAchievementBg->setPosition(W / 2, H / 2 - 25 * r);
    popup->addChild(_rotatingAchievementBg);
  }

  auto heading = blackOutlined(os::localizedString("achievement_unlocked"), "Gomo", static_cast<int>(20 * r),
                               static_cast<int>(3 * r));
  heading->setPosition(W / 2, 410 * r);
  popup->addChild(heading);

  auto name = colouredLabel(achievement.name, 35 * r, kNameColor, 0.5f * r, 3 * r);
  name->setPosition(W / 2, 360 * r);
  popup->addChild(name);

  const engine::Vec2 iconPosition{W / 2, 255 * r};
  if (auto icon = engine::Sprite::createWithSpriteFrameName(achievement.identifier)) {
    icon->setPosition(iconPosition);
    icon->runAction(engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(0.15f, 0.5f), 2),
                                              engine::EaseInOut::create(engine::ScaleTo::create(0.15f, 1.3f), 2),
                                              engine::EaseInOut::create(engine::ScaleTo::create(0.3f, 1.0f), 2)}));
    popup->addChild(icon);
  }
  // Added after the icon, so that it sparkles over it.
  if (auto sparkle = nodes::SkeletonAnimationNode::skeletonWithFile("Animations/Blink.json", 0.25f)) {
    sparkle->setAnimation(0, "blink", true);
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setPosition(iconPosition);
    popup->addChild(sparkle);
  }

  auto preDescription =
      blackOutlined(achievement.preDescription, "Gomo", static_cast<int>(19 * r), static_cast<int>(3 * r));
  preDescription->setPosition(W / 2, 160 * r);
  popup->addChild(preDescription);
  if (!achievement.postDescription.empty()) {
    auto postDescription = blackOutlined("\"" + achievement.postDescription + "\"", "Marker Felt",
                                         static_cast<int>(17 * r), static_cast<int>(2 * r));
    postDescription->setColor(kNameColor);
    postDescription->setPosition(W / 2, 130 * r);
    popup->addChild(postDescription);
  }

  auto button = [this, r](const std::string& image, const std::string& text, float textSize, engine::Vec2 textPosition,
                          engine::Vec2 position, std::function<void()> action) {
    auto item = menuButtonFromImage(image, 0.25f, text, textSize * r, 1.5f * r, textPosition, std::move(action));
    if (item) {
      item->setAnchorPoint({0.5f, 0.5f});
      item->setPosition(position);
    }
    return item;
  };
  // The Game Center and share screens open over the popup and leave it in place.
  auto achievements = button("achievementWindow_achievementsButton", os::localizedString("button_achievements"), 10,
                             {0.5f, 0.25f}, {W / 2 - 110 * r, 40 * r}, [this] { openGameCenterAchievements(); });
  auto share = button("achievementWindow_shareButton", os::localizedString("button_share"), 10, {0.5f, 0.25f},
                      {W / 2 + 110 * r, 40 * r}, [this] { shareSocial(); });
  auto ok = button("achievementWindow_okButton", "", 30, {0.5f, 0.5f}, {W / 2, 50 * r}, [this] {
    _achievementNode->setVisible(false);
    showNewAchievementFromStack();
  });
  if (ok) {
    auto okText = colouredLabel("OK!", 50 * r, kOkColor, 0.5f * r, 3 * r);
    okText->setPosition(70 * r, 35 * r);
    okText->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 0.75f), 2),
                                  engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 1.0f), 2)})));
    ok->addChild(okText);
  }

  auto menu = engine::Menu::create();
  for (const auto& item : {achievements, ok, share})
    if (item) menu->addChild(item);
  menu->setPosition(0, 0);
  popup->addChild(menu);
}

}  // namespace game
