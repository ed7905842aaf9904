// Deflect sequences on the real engine: the hit counter while a sequence grows, the tiers of a closed sequence
// with their meter gain, cheer, aura and tint flash, the combo streak with its bonus banner, the reports, and the
// end of a sequence on landing or when a standing start is not followed by a jump.
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/director.h"
#include "engine/render_texture.h"
#include "game/deflect_sequence_tier.h"
#include "game/game_fixture.h"
#include "os/localized_strings.h"
#include "support/log_capture.h"

namespace {

// Helpers for driving deflections in a quiet run and reading back the sequence's visible and
// reported effects.
class SequenceTest : public GameTest {
 protected:
  // A jump towards the side, then one deflection per facing given (each facing after the first is a new jump).
  void deflectInFlight(const std::vector<int>& facings, const char* kindName = "Shuriken") {
    // A tap starts a jump only on the first deflection or when the facing changes. A left facing
    // taps the left quarter of the screen and launches the trap moving right (+100), towards the
    // ninja's left side. A right facing does the mirror image, so repeated facings stay in one
    // jump.
    for (size_t i = 0; i < facings.size(); ++i) {
      if (i == 0 || facings[i] != facings[i - 1]) tap(facings[i] == data::DirectionLeft ? W() / 4 : W() * 3 / 4);
      game->deflectTrap(launch(kindName, {c(), ninjaY() + 40}, facings[i] == data::DirectionLeft ? 100.0f : -100.0f));
    }
  }
  // All deflections are on the right, in a single jump.
  void deflectInFlight(int count) { deflectInFlight(std::vector<int>(count, data::DirectionRight)); }

  // Frames until the ninja stands on the pole again.
  void land() {
    // This waits at most 300 frames. The assertion afterwards turns a timeout into a failure
    // instead of a silent pass.
    framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 300);
    ASSERT_EQ(game->_ninjaState, game::NinjaStateStanding);
  }

  // The reports of the achievement type, in order.
  std::vector<int64_t> reportedAmounts(data::AchievementType type) const {
    std::vector<int64_t> amounts;
    // Only reports of kind "type" whose subject is the type's number in decimal count.
    for (const auto& report : reports->reports)
      if (report.kind == "type" && report.what == std::to_string(type)) amounts.push_back(report.amount);
    return amounts;
  }

  // The hit counters in flight: the "hits" sprites above the ninja, each holding its count label.
  std::vector<std::shared_ptr<engine::Sprite>> hitCounters() const {
    std::vector<std::shared_ptr<engine::Sprite>> found;
    // Hit counters carry no name, so they are recognised among the ninja's siblings by shape: a
    // Sprite at z-order 2 with exactly one DoubleStrokedLabel child.
    for (const auto& child : game->_ninjaNode->parent()->children()) {
      auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
      if (sprite && child->zOrder() == 2 && child->childrenCount() == 1 &&
          std::dynamic_pointer_cast<nodes::DoubleStrokedLabel>(child->children()[0]))
        found.push_back(sprite);
    }
    return found;
  }

  // The tint flash is read from the y component of the ninja animation's fourth value; the tier
  // test also checks x and z.
  float tint() const { return game->_ninjaAnimation->value4y(); }
  float H() const { return engine::Director::instance().winSize().height; }
};

// One expected outcome per closed-sequence length. From the table, the meter gain rises by 3 per
// deflection from 3 at length 3 to 54 at length 20, then reaches 99 at length 25.
struct TierCase {
  int length;
  int tier;  // 0: no cheer
  const char* cheerKey;
  float fontSize;
  engine::Color3B color;
  const char* aura;
  float tint;
  float meterGain;
};

class TierTable : public SequenceTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierTable, ClosedSequenceCheersByTierAndFillsTheMeter) {
  const TierCase& expected = GetParam();
  startQuietRun();
  deflectInFlight(expected.length);
  game->deflectSequenceFinished();

  EXPECT_FLOAT_EQ(game->_overdriveCounter, expected.meterGain);
  EXPECT_EQ(game->_longestCombo, expected.length);
  EXPECT_EQ(reportedAmounts(data::AchievementTypeComboLength), std::vector<int64_t>{expected.length});
  EXPECT_TRUE(game->_deflectSequence.empty());
  EXPECT_EQ(game->_comboDirection, data::DirectionNone);
  // Closing a sequence resets the combo start timer to -101.
  EXPECT_FLOAT_EQ(game->_comboStartTimer, -101);
  const auto* tier = game::deflectSequenceTier(expected.length);

  // Lengths below 3 close with no tier, so nothing is shown and the streak is not started.
  if (expected.tier == 0) {
    EXPECT_EQ(tier, nullptr);
    EXPECT_FALSE(game->_cheerLabel->isVisible());
    EXPECT_EQ(game->_aura, nullptr);
    EXPECT_FALSE(game->_flashNinjaAfterCombo);
    EXPECT_EQ(game->_comboCounter, 0);
    return;
  }
  ASSERT_NE(tier, nullptr);
  EXPECT_EQ(tier->tier, expected.tier);
  const auto& cheer = *game->_cheerLabel;
  EXPECT_TRUE(cheer.isVisible());
  EXPECT_EQ(cheer.string(), os::localizedString(expected.cheerKey));
  EXPECT_NE(cheer.string(), expected.cheerKey) << "the string table has the cheer";
  EXPECT_FLOAT_EQ(cheer.fontSize(), expected.fontSize);
  EXPECT_EQ(cheer.textColor(), expected.color);
  EXPECT_FLOAT_EQ(cheer.scale(), 1.5f) << "it pops in large";

  ASSERT_NE(game->_aura, nullptr);
  EXPECT_EQ(game->_aura->parent(), game->_gameParallax.get());
  ASSERT_TRUE(game->_aura->state().current(0));
  EXPECT_EQ(game->_aura->state().current(0)->animation->name(), expected.aura);
  EXPECT_FALSE(game->_aura->state().current(0)->loop);
  EXPECT_FLOAT_EQ(game->_aura->scaleY(), 0.4f);
  // The aura sits on top of the pole: its y is the pole's y plus the pole's height, and its x is
  // the screen centre.
  const auto pole = game->_gameParallax->getChildByTag(103);
  EXPECT_FLOAT_EQ(game->_aura->position().y, pole->position().y + pole->contentSize().height);
  EXPECT_FLOAT_EQ(game->_aura->position().x, c());

  EXPECT_TRUE(game->_flashNinjaAfterCombo);
  EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4x(), expected.tint);
  EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4z(), expected.tint);
  EXPECT_EQ(game->_comboCounter, 1);
  EXPECT_FLOAT_EQ(game->_blinkBarAfterComboTimer, 1.5f);
}

// The lengths are taken in pairs on both sides of each tier boundary (2/3, 5/6, 10/11, 19/20) plus
// one beyond the top tier. Each instance is named after its length.
INSTANTIATE_TEST_SUITE_P(Lengths, TierTable,
                         ::testing::Values(TierCase{0, 0, "", 0, {}, "", 1, 0}, TierCase{2, 0, "", 0, {}, "", 1, 0},
                                           TierCase{3, 1, "cheer_01", 25, {0, 173, 238}, "GoodSwipe", 1.5f, 3},
                                           TierCase{5, 1, "cheer_01", 25, {0, 173, 238}, "GoodSwipe", 1.5f, 9},
                                           TierCase{6, 2, "cheer_02", 26, {137, 193, 53}, "GreatSwipe", 2.0f, 12},
                                           TierCase{10, 2, "cheer_02", 26, {137, 193, 53}, "GreatSwipe", 2.0f, 24},
                                           TierCase{11, 3, "cheer_03", 27, {244, 184, 59}, "AwesomeSwipe", 2.5f, 27},
                                           TierCase{19, 3, "cheer_03", 27, {244, 184, 59}, "AwesomeSwipe", 2.5f, 51},
                                           TierCase{20, 4, "cheer_04", 28, {250, 255, 99}, "AwesomeSwipe", 3.0f, 54},
                                           TierCase{25, 4, "cheer_04", 28, {250, 255, 99}, "AwesomeSwipe", 3.0f, 99}),
                         [](const auto& info) { return "length_" + std::to_string(info.param.length); });

// Worked values: m = min(n/20, 1). At n = 10, m is 0.5, giving scale 0.875 and font size 60. From
// n = 20 on, m stays 1, giving scale 1 and font size 90. The colour changes at 10 and at 16, and
// the label's right-edge offset from the sprite's centre moves from 22 to 30 at 10.
TEST_F(SequenceTest, HitCounterFromTheThirdDeflectionGrowsAndChangesColourWithTheCount) {
  startQuietRun();
  deflectInFlight(2);
  EXPECT_TRUE(hitCounters().empty()) << "no counter for the first two";

  const struct {
    int n;
    engine::Color3B color;
    float k;
  } counts[] = {{3, {242, 92, 82}, 22},   {9, {242, 92, 82}, 22},    {10, {238, 138, 52}, 30},
                {15, {238, 138, 52}, 30}, {16, {251, 253, 112}, 30}, {20, {251, 253, 112}, 30},
                {24, {251, 253, 112}, 30}};
  // Two deflections have already been made. Counters pile up across iterations, so after n
  // deflections there are n − 2 of them.
  int n = 2;
  for (const auto& count : counts) {
    SCOPED_TRACE(count.n);
    while (n < count.n) {
      game->deflectTrap(launch("Shuriken", {c(), ninjaY() + 40}, -100));
      ++n;
    }
    const auto counters = hitCounters();
    ASSERT_EQ(static_cast<int>(counters.size()), n - 2) << "one counter per deflection from the third on";
    const auto& hits = *counters.back();
    const float m = std::min(n / 20.0f, 1.0f);
    EXPECT_FLOAT_EQ(hits.scale(), 0.75f + 0.25f * m);
    EXPECT_EQ(hits.position(), (engine::Vec2{c(), ninjaY() + 45}));
    const auto label = std::dynamic_pointer_cast<nodes::DoubleStrokedLabel>(hits.children()[0]);
    EXPECT_EQ(label->string(), std::to_string(n));
    EXPECT_EQ(label->textColor(), count.color);
    EXPECT_FLOAT_EQ(label->fontSize(), 30 + 60 * m);
    EXPECT_FLOAT_EQ(label->position().x + label->contentSize().width, hits.contentSize().width / 2 - count.k);
  }
  // Each counter fades and leaves within half a second.
  frames(35);
  EXPECT_TRUE(hitCounters().empty());
}

// This test needs no game. The sound name is "combo" followed by n − 2, capped at 13: 3 gives
// combo1, 14 gives combo12, and 15 and above give combo13.
TEST(HitCounterSound, ClimbsWithTheCountAndStaysAtTheTopFromFifteenOn) {
  const struct {
    int n;
    const char* sound;
  } cases[] = {{3, "combo1"}, {4, "combo2"}, {14, "combo12"}, {15, "combo13"}, {16, "combo13"}, {40, "combo13"}};
  for (const auto& c : cases) EXPECT_EQ(game::hitCounterSound(c.n), c.sound) << c.n;
}

TEST_F(SequenceTest, EverySoundFrameAndStringOfTheSequencesIsInTheBundle) {
  // Reinstalling the sound table forgets the keys already reported missing, so each shows here again.
  audio::AudioManager::instance().setEffectNames(audio::AudioManager::instance().effectNames());
  testing_support::LogCapture log;
  startQuietRun();
  // One length per tier, each closed by landing before the next begins, so every cheer, aura and
  // sound is loaded.
  for (int length : {3, 6, 11, 25}) {
    deflectInFlight(length);
    land();
  }
  // Any logged line containing "#Error" fails and is printed.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("#Error"), std::string::npos) << line;
  EXPECT_NE(os::localizedString("combo_streak"), "combo_streak");
}

// A combo length is reported for every sequence, including a two-long one. Lefty is reported only
// when every deflection is on the left and there are at least three.
TEST_F(SequenceTest, LandingClosesTheSequenceAndLeftOnlySequencesReportLefty) {
  const struct {
    const char* name;
    std::vector<int> facings;
    std::vector<int64_t> lefty;
  } cases[] = {
      {"all left", {data::DirectionLeft, data::DirectionLeft, data::DirectionLeft}, {3}},
      {"left then right", {data::DirectionLeft, data::DirectionLeft, data::DirectionRight}, {}},
      {"all right", {data::DirectionRight, data::DirectionRight, data::DirectionRight}, {}},
      {"two left are too short", {data::DirectionLeft, data::DirectionLeft}, {}},
  };
  startQuietRun();
  for (const auto& sequence : cases) {
    SCOPED_TRACE(sequence.name);
    // Clearing reports per case keeps earlier cases out of the comparison.
    reports->reports.clear();
    deflectInFlight(sequence.facings);
    EXPECT_EQ(game->_deflectSequence.size(), sequence.facings.size());
    land();
    EXPECT_TRUE(game->_deflectSequence.empty());
    EXPECT_EQ(game->_comboDirection, data::DirectionNone);
    EXPECT_EQ(reportedAmounts(data::AchievementTypeComboLength),
              std::vector<int64_t>{static_cast<int64_t>(sequence.facings.size())});
    EXPECT_EQ(reportedAmounts(data::AchievementTypeLefty), sequence.lefty);
  }
}

// Sequences of 3 or more extend the streak. A plain jump (length 0) or a short one (length 2)
// resets it. From a streak of 2 on, the banner pays the streak as a bonus. For example, length 4
// at streak 2 scores 1+2+3+4 = 10, plus 2, for 12. The 6 after a reset starts again at streak 1.
TEST_F(SequenceTest, ConsecutiveLongSequencesBuildAStreakWorthABonus) {
  const struct {
    int length;
    int streak;
    int bonus;  // streak points given with the banner; 0: no banner
  } sequences[] = {{3, 1, 0}, {4, 2, 2}, {5, 3, 3}, {0, 0, 0}, {3, 1, 0}, {2, 0, 0}, {6, 1, 0}, {3, 2, 2}};
  startQuietRun();
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.length);
    reports->reports.clear();
    // The banner is hidden first, so its visibility afterwards shows whether this landing raised
    // it.
    game->_bonusLabel->setVisible(false);
    const int before = game->score();
    if (sequence.length > 0) deflectInFlight(sequence.length);
    else tap(W() * 3 / 4);
    land();
    EXPECT_EQ(game->_comboCounter, sequence.streak);
    // The n-th deflection scores n, and the streak bonus its length.
    EXPECT_EQ(game->score() - before, sequence.length * (sequence.length + 1) / 2 + sequence.bonus);
    EXPECT_EQ(game->_bonusLabel->isVisible(), sequence.bonus > 0);
    EXPECT_EQ(reportedAmounts(data::AchievementTypeComboStreak),
              sequence.bonus > 0 ? std::vector<int64_t>{sequence.streak} : std::vector<int64_t>{});
  }
  EXPECT_EQ(game->_longestCombo, 6);
}

// 10 already stored plus the 54 that twenty deflections gain gives 64; the bar's rectangle must
// stay the same size.
TEST_F(SequenceTest, OverdriveModeStoresTheGainWithoutRedrawingTheBar) {
  startQuietRun();
  game->_overdriveModeOn = true;
  game->_overdriveCounter = 10;
  const engine::Size bar = game->_overdriveBar->rectSize();
  deflectInFlight(20);
  game->deflectSequenceFinished();
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 64);
  EXPECT_EQ(game->_overdriveBar->rectSize(), bar);
}

// 140 plus the 24 that a ten-long sequence gains is expected to fill the meter.
TEST_F(SequenceTest, GainThatFillsTheMeterStartsOverdrive) {
  startQuietRun();
  game->_overdriveCounter = 140;
  deflectInFlight(10);
  game->deflectSequenceFinished();
  EXPECT_TRUE(game->_overdriveModeOn);
}

// A six-long sequence is tier 2, so the tint starts at 2.0 and falls by 2 per second. After 15
// frames it is 2 − 30·kDt, and it ends at exactly 1 with the flag cleared.
TEST_F(SequenceTest, TintFlashFadesAtTwoPerSecondUnlessOverdriveDrivesTheTint) {
  startQuietRun();
  deflectInFlight(6);
  land();
  EXPECT_TRUE(game->_flashNinjaAfterCombo);
  EXPECT_FLOAT_EQ(tint(), 2.0f) << "the landing frame sets the tier's tint after the flash step";
  frames(15);
  EXPECT_NEAR(tint(), 2.0f - 15 * 2 * kDt, 1e-4);
  framesUntil([&] { return !game->_flashNinjaAfterCombo; }, 60);
  EXPECT_FALSE(game->_flashNinjaAfterCombo);
  EXPECT_FLOAT_EQ(tint(), 1.0f);
  EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4x(), 1.0f);

  deflectInFlight(6);
  // With overdrive on and its timer set, the flag is expected to remain set after 60 frames,
  // longer than the fade needs.
  game->_overdriveModeOn = true;
  game->_overdriveTimer = 12;
  land();
  frames(60);
  EXPECT_TRUE(game->_flashNinjaAfterCombo) << "the overdrive pulse drives the tint meanwhile";
}

// Three deflections while standing, without a tap, open a sequence. After 30 frames with no jump
// it is dropped: nothing closes, nothing is reported and the meter gains nothing.
TEST_F(SequenceTest, StandingStartThatNoJumpFollowsVanishesWithoutClosingOrSpoilingTheNextSequence) {
  startQuietRun(data::DirectionRight);
  game->deflectTrap(launch("Shuriken", {c() + 30, ninjaY() + 40}, -100));
  game->deflectTrap(launch("Shuriken", {c() + 30, ninjaY() + 40}, -100));
  game->deflectTrap(launch("Shuriken", {c() + 30, ninjaY() + 40}, -100));
  ASSERT_EQ(game->_deflectSequence.size(), 3u);
  frames(30);
  EXPECT_TRUE(game->_deflectSequence.empty());
  EXPECT_EQ(game->_comboCounter, 0);
  EXPECT_FALSE(game->_cheerLabel->isVisible());
  EXPECT_TRUE(reportedAmounts(data::AchievementTypeComboLength).empty()) << "nothing is reported";
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 0);

  // The sides of the vanished deflections are forgotten with them.
  deflectInFlight({data::DirectionLeft, data::DirectionLeft, data::DirectionLeft});
  land();
  EXPECT_EQ(reportedAmounts(data::AchievementTypeLefty), std::vector<int64_t>{3});
}

// A jump within 10 frames keeps the standing deflection, so the sequence closes with length 3 and
// starts a streak of 1.
TEST_F(SequenceTest, StandingStartFollowedByAJumpGoesOnInTheAir) {
  startQuietRun(data::DirectionRight);
  game->deflectTrap(launch("Shuriken", {c() + 30, ninjaY() + 40}, -100));
  frames(10);
  deflectInFlight(2);
  land();
  EXPECT_EQ(reportedAmounts(data::AchievementTypeComboLength), std::vector<int64_t>{3});
  EXPECT_EQ(game->_comboCounter, 1);
}

// The combo window still holds both deflections after 80 frames and is empty by 95.
TEST_F(SequenceTest, ComboWindowEmptiesOneAndAHalfSecondsAfterTheLastDeflection) {
  startQuietRun();
  deflectInFlight(2);
  EXPECT_EQ(game->_combo.size(), 2u);
  frames(80);
  EXPECT_EQ(game->_combo.size(), 2u);
  frames(15);
  EXPECT_TRUE(game->_combo.empty());
}

// The banner's image drawn alone: the columns in which anything shows, left and right.
std::pair<int, int> inkColumns(engine::Sprite& banner) {
  const engine::Size size = banner.contentSize();
  auto canvas = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  const engine::Vec2 position = banner.position();
  banner.setPosition(size.width / 2, size.height / 2);
  banner.setOpacity(255);
  canvas->begin();
  banner.visit(canvas->renderer());
  canvas->end();
  banner.setPosition(position);
  const auto image = canvas->newImage();
  int left = image->width, right = -1;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      if (image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3] > 40) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

// The banner sits at the lower of 45 below the ninja and 120 below the screen's top. The three
// bonuses cover an empty name, a named bonus and a streak.
TEST_F(SequenceTest, BonusBannerShowsCentredTextAndPointsThenRisesAndFades) {
  testing_support::LogCapture log;
  startQuietRun();
  const struct {
    const char* text;
    int points;
  } bonuses[] = {{"", 7}, {"High air", 5}, {"12 streak", 12}};
  std::vector<int> inkWidths;
  for (const auto& bonus : bonuses) {
    SCOPED_TRACE(bonus.text);
    const int before = game->score();
    game->getBonus(bonus.text, bonus.points);
    EXPECT_EQ(game->score(), before + bonus.points);
    auto& banner = *game->_bonusLabel;
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.contentSize(), (engine::Size{400, 44}));
    EXPECT_EQ(banner.position(), (engine::Vec2{c(), std::min(ninjaY() - 45, H() - 120)}));
    const auto [left, right] = inkColumns(banner);
    ASSERT_GE(right, left);
    EXPECT_NEAR(left, 399 - right, 3) << "centred";
    inkWidths.push_back(right - left);
  }
  EXPECT_GT(inkWidths[1], inkWidths[0] + 40) << "a name goes before the plus sign";
  EXPECT_FALSE(log.contains("#Error"));
  const float y = game->_bonusLabel->position().y;
  // After 20 frames the banner has not moved. After 90 in all it has risen 100 points and been
  // hidden.
  frames(20);
  EXPECT_FLOAT_EQ(game->_bonusLabel->position().y, y) << "it waits before rising";
  EXPECT_TRUE(game->_bonusLabel->isVisible());
  frames(70);
  EXPECT_NEAR(game->_bonusLabel->position().y, y + 100, 1);
  EXPECT_FALSE(game->_bonusLabel->isVisible()) << "faded out and hidden";
}

}  // namespace
