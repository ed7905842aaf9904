// The game's answers to the sharing service: fixed answers, and the deployment values read from the settings.
#include "app/local_share_configurator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/gradient_color.h"
#include "os/files.h"
#include "services/sharing.h"
#include "support/log_capture.h"

namespace {

// Each deployment value with a text that must never show up in a log or a saved share.
const std::pair<const char*, const char*> kSecrets[] = {
    {"ZORPA_APP_LINK", "https://store.example/zorpa-link-7q"},
    {"ZORPA_VK_APP_ID", "secret-vk-1"},
    {"ZORPA_FACEBOOK_APP_ID", "secret-fb-2"},
    {"ZORPA_GOOGLE_PLUS_CLIENT_ID", "secret-gp-3"},
    {"ZORPA_TWITTER_CONSUMER_KEY", "secret-tk-4"},
    {"ZORPA_TWITTER_CONSUMER_SECRET", "secret-ts-5"},
    {"ZORPA_TWITTER_ACCOUNT", "secret-ta-6"},
    {"ZORPA_TUMBLR_CONSUMER_KEY", "secret-uk-7"},
    {"ZORPA_TUMBLR_CONSUMER_SECRET", "secret-us-8"},
    {"ZORPA_IMGUR_CLIENT_ID", "secret-ik-9"},
    {"ZORPA_IMGUR_CLIENT_SECRET", "secret-is-10"},
    {"ZORPA_SHARERS_FILE", "secret-list-11"},
};

// TearDown unsets every variable in kSecrets and detaches the configurator from the process-wide
// Sharing instance, so no test's environment or configurator reaches the next test.
class LocalShareConfiguratorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [variable, value] : kSecrets) ::unsetenv(variable);
    services::Sharing::instance().setSharedConfiguration(nullptr);
  }
};

// Checks the answers that do not depend on any setting; no environment variable is set at this
// point.
TEST_F(LocalShareConfiguratorTest, FixedAnswers) {
  const app::LocalShareConfigurator configurator;
  EXPECT_EQ(configurator.appName(), "Zorpa");
  EXPECT_FALSE(configurator.forcePreIOS6FacebookPosting());
  EXPECT_FALSE(configurator.forcePreIOS5TwitterAccess());
  EXPECT_EQ(configurator.twitterUseXAuth(), 1);
  EXPECT_EQ(configurator.tumblrCallbackUrl(), "");
  EXPECT_TRUE(configurator.instagramLetterBoxImages());
  EXPECT_FALSE(configurator.imgurAnonymousUploads());
  EXPECT_TRUE(configurator.useSystemShareInterface());
  // Vector equality compares element by element, so the order of the favorite sharers matters as
  // well as their names.
  EXPECT_EQ(configurator.defaultFavoriteSharersForImages(),
            (std::vector<std::string>{"Facebook", "Twitter", "Google+"}));
}

TEST_F(LocalShareConfiguratorTest, DeploymentValuesComeFromTheSettingsAndAreEmptyWithoutThem) {
  const app::LocalShareConfigurator configurator;
  // The lambda calls every getter again on each use, so its second call sees the variables set in
  // between. The getters come in the same order as the rows of kSecrets, which lets the result
  // line up with expected.
  const auto answers = [&] {
    return std::vector<std::string>{configurator.appURL(),
                                    configurator.vkontakteAppID(),
                                    configurator.facebookAppID(),
                                    configurator.googlePlusClientID(),
                                    configurator.twitterConsumerKey(),
                                    configurator.twitterSecret(),
                                    configurator.twitterUsername(),
                                    configurator.tumblrConsumerKey(),
                                    configurator.tumblrSecret(),
                                    configurator.imgurClientID(),
                                    configurator.imgurClientSecret(),
                                    configurator.sharersPropertyListName()};
  };
  // With no variable set, each getter returns an empty string: std::size(kSecrets) is 12, so the
  // expected value is 12 empty strings.
  EXPECT_EQ(answers(), std::vector<std::string>(std::size(kSecrets)));
  std::vector<std::string> expected;
  for (const auto& [variable, value] : kSecrets) {
    ::setenv(variable, value, 1);
    expected.push_back(value);
  }
  EXPECT_EQ(answers(), expected);
}

TEST_F(LocalShareConfiguratorTest, NoSecretReachesTheLogOrASavedShare) {
  for (const auto& [variable, value] : kSecrets) ::setenv(variable, value, 1);
  testing_support::LogCapture log;
  // Installing the configurator lets share() read the deployment values through it, which is how a
  // secret could reach a log or a note.
  services::Sharing::instance().setSharedConfiguration(std::make_shared<app::LocalShareConfigurator>());
  services::ShareItem item;
  // A 1×1 image needs one RGBA pixel, which is four bytes.
  item.width = item.height = 1;
  item.pixels = {1, 2, 3, 255};
  item.title = "My high scores on Zorpa!";
  item.text = "Get it from the App Store:";
  const auto saved = services::Sharing::instance().share(item);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->filename(), "zorpa-share-1.png");
  // The note is expected beside the image, with the same stem and the .txt extension.
  auto note = saved->parent_path() / "zorpa-share-1.txt";
  // A missing note reads as empty text.
  const std::string written = os::readFile(note).value_or("");
  for (const auto& [variable, value] : kSecrets) {
    // Every captured line is searched for each secret value, and a failure prints the offending
    // line. The note's failure message prints the variable name, not the value.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(value), std::string::npos) << line;
    EXPECT_EQ(written.find(value), std::string::npos) << variable;
  }
}

// The default stop sits at position 1.0 and is black with full alpha.
TEST(GradientColor, TheDefaultStopIsOpaqueBlackAtTheEnd) {
  const app::GradientColor stop = app::GradientColor::defaultColor();
  EXPECT_FLOAT_EQ(stop.position, 1.0f);
  EXPECT_EQ(stop.r, 0);
  EXPECT_EQ(stop.g, 0);
  EXPECT_EQ(stop.b, 0);
  EXPECT_EQ(stop.a, 255);
}

}  // namespace
