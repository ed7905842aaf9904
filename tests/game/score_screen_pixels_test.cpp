// The score screen of a run that entered the high scores, drawn with the labels' images on the shared pages of
// the label atlas, against the reference fixtures/score_screen_phone_tall.png: the same screen drawn by the
// engine when every label owned a texture of its own. The pixels must be the same, in the screen's draw calls.
// On a difference the frame drawn is left beside the test executable (score_screen_drawn.png); when the screen
// is meant to look different, that file becomes the new reference. Text drawn squeezed (the tip) samples its page
// between texels, so where its image lies on the page can move a channel by one: storing other images before it
// may call for a new reference too.
#include <filesystem>

#include "engine/batching_comparison.h"
#include "engine/director.h"
#include "game/presentation_fixture.h"
#include "os/files.h"

namespace {

const std::filesystem::path kReference = std::filesystem::path(ZORPA_GAME_FIXTURES_DIR) / "score_screen_phone_tall.png";

class ScoreScreenPixelsTest : public PresentationTest {};

TEST_F(ScoreScreenPixelsTest, SamePixelsAsLabelsWithTexturesOfTheirOwnInTheScreensDrawCalls) {
  showScoreScreen();
  engine::Director& director = engine::Director::instance();
  const auto drawing = render_testing::drawDevice(*director.runningScene(), director.clearColor(), true);

  engine::Image drawn;
  drawn.width = static_cast<int>(w * director.contentScaleFactor());
  drawn.height = static_cast<int>(h * director.contentScaleFactor());
  drawn.pixels.assign(drawing.pixels.begin(), drawing.pixels.end());
  const auto bytes = os::readFile(kReference);
  const auto reference = bytes ? engine::decodePNG(*bytes, "reference") : std::nullopt;
  const bool same = reference && reference->width == drawn.width && reference->height == drawn.height &&
                    reference->pixels == drawn.pixels;
  if (!same) engine::writePNG(drawn, std::filesystem::path(ZORPA_PRESENTATION_PNG_DIR) / "score_screen_drawn.png");
  ASSERT_TRUE(reference) << kReference;
  ASSERT_EQ(reference->width, drawn.width);
  ASSERT_EQ(reference->height, drawn.height);
  size_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) differing += drawn.pixels[i] != reference->pixels[i];
  EXPECT_EQ(differing, 0u) << "colour channels that differ from the reference";
  EXPECT_LE(drawing.drawCalls, kScoreScreenMostDrawCalls);
}

}  // namespace
