// Play time over a test clock, and the newsletter sign-up from its alert to a PUT received by a server of the
// test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "loopback_http_server.h"
#include "os/localized_strings.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "profile/tracking_manager.h"
#include "services/alert_center.h"
#include "support/log_capture.h"
#include "support/main_queue_wait.h"

using testing_support::drainMainQueueUntil;
using testing_support::LoopbackHttpServer;

namespace {

// Each test gets its own GameCenter store file. The presenter records whole alerts and never
// answers them.
class ServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    services::GameCenterOptions options;
    options.store = os::Paths::dataDir() / "play_time_and_newsletter.json";
    gameCenter = std::make_unique<services::GameCenter>(options);
    services::AlertCenter::instance().setPresenter([this](const services::Alert& alert) { alerts.push_back(alert); });
  }
  // Answers leftover alerts with their first button and unsets the newsletter setting, so each
  // test starts without an alert or a setting.
  void TearDown() override {
    while (services::AlertCenter::instance().current()) services::AlertCenter::instance().answer(0);
    services::AlertCenter::instance().setPresenter(nullptr);
    ::unsetenv("ZORPA_NEWSLETTER_URL");
  }

  // The service reads the newsletter setting when it is made.
  std::unique_ptr<profile::TrackingManager> makeService(const std::string& newsletterUrl = "") {
    // An empty URL unsets the variable, so the service is made with no newsletter setting. The
    // clock lambda reads now, so tests move time by assigning to it.
    if (newsletterUrl.empty()) ::unsetenv("ZORPA_NEWSLETTER_URL");
    else ::setenv("ZORPA_NEWSLETTER_URL", newsletterUrl.c_str(), 1);
    return std::make_unique<profile::TrackingManager>(*gameCenter, [this] { return now; });
  }

  // The player taps the newsletter button, types the text and taps a button of the alert.
  void signUp(profile::TrackingManager& tracking, int button, const std::string& typed) {
    alerts.clear();
    tracking.showEmailRequest();
    ASSERT_EQ(alerts.size(), 1u);
    services::AlertCenter::instance().answer(button, typed);
  }

  double now = 0;
  std::unique_ptr<services::GameCenter> gameCenter;
  std::vector<services::Alert> alerts;
};

}  // namespace

TEST_F(ServiceTest, PlayTimeAveragesTheEndedPeriods) {
  auto tracking = makeService();
  // A resignation before any activation ends nothing.
  now = 500;
  // Ending before any start records no period, so the average stays 0 and no play time is listed.
  tracking->playingEnded();
  EXPECT_EQ(tracking->averagePlayTime(), 0);

  struct Period {
    double start, end, averageAfter;
  };
  // The averages run 30, then (30 + 90) / 2 = 60, then (30 + 90 + 0) / 3 = 40. A zero-length
  // period still counts as one.
  const Period periods[] = {{1000, 1030, 30}, {2000, 2090, 60}, {3000, 3000, 40}};
  for (const auto& p : periods) {
    now = p.start;
    tracking->playingStarted();
    EXPECT_EQ(tracking->lastPlayed(), p.start);
    now = p.end;
    tracking->playingEnded();
    EXPECT_EQ(tracking->averagePlayTime(), p.averageAfter) << "after the period from " << p.start;
  }
  // Only the three start times are recorded, not the early resignation at 500.
  EXPECT_EQ(tracking->playTimes(), (std::vector<double>{1000, 2000, 3000}));
}

TEST_F(ServiceTest, TheEmailRequestAsksWithTheLocalizedTextsAndATextField) {
  auto tracking = makeService();
  tracking->showEmailRequest();
  ASSERT_EQ(alerts.size(), 1u);
  const services::Alert& alert = alerts[0];
  EXPECT_EQ(alert.title, os::localizedString("email_request_title"));
  EXPECT_EQ(alert.message, os::localizedString("email_request_message"));
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{os::localizedString("email_request_cancel"),
                                                     os::localizedString("email_request_ok")}));
  // Compares against the key to show that real text was found, not the key returned in its place.
  EXPECT_NE(alert.title, "email_request_title") << "the bundle's string table has the texts";
  EXPECT_TRUE(alert.hasTextField);
}

TEST_F(ServiceTest, ConfirmedSignUpsArePutExactlyAsTypedAndTheLastAnswerIsKept) {
  int answered = 0;
  LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
    // Each reply carries its count, so responseData shows which request was answered last.
    return LoopbackHttpServer::reply(200, "answer " + std::to_string(++answered));
  });
  ASSERT_TRUE(server.listening());
  // The setting's own path is replaced by the service's.
  auto tracking = makeService(server.url("/somewhere/else?list=1"));

  signUp(*tracking, 0, "cancelled@example.org");         // cancel sends nothing
  // Answers passed for a different alert tag must not be sent.
  tracking->alertView(7, 1, "other-alert@example.org");  // another alert's OK sends nothing
  signUp(*tracking, 1, "abc");
  signUp(*tracking, 1, "");
  // Waits on the main queue until the second sent request's reply is stored.
  ASSERT_TRUE(drainMainQueueUntil([&] { return tracking->responseData() == "answer 2"; })) << tracking->responseData();

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "PUT");
  // Both requests go to /emails.php, whatever path the setting's URL had.
  EXPECT_EQ(requests[0].path, "/emails.php");
  EXPECT_EQ(requests[0].body, "abc");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].path, "/emails.php");
  // The body is sent exactly as typed, with nothing added, even when it is empty.
  EXPECT_EQ(requests[1].body, "");
}

TEST_F(ServiceTest, AFailedSignUpIsLoggedWithoutTheAddressAndKeepsTheLastAnswer) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::reply(200, "ok"); });
  auto tracking = makeService(server.url());
  signUp(*tracking, 1, "first@example.org");
  ASSERT_TRUE(drainMainQueueUntil([&] { return tracking->responseData() == "ok"; }));

  // Stopping the server makes the next PUT fail.
  server.stop();
  testing_support::LogCapture log;
  signUp(*tracking, 1, "second@example.org");
  ASSERT_TRUE(drainMainQueueUntil([&] { return log.contains("#Error: HTTP PUT to 127.0.0.1 failed"); }));
  // Drains what is left, so no late work can still change the answer after the checks.
  os::MainQueue::instance().drain();
  EXPECT_EQ(tracking->responseData(), "ok");
  // The failure gives exactly one log line, and the typed address appears nowhere in it.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(log.contains("second@example.org"));
  EXPECT_EQ(alerts.size(), 1u) << "the player is not told";
}

TEST_F(ServiceTest, WithoutANewsletterSettingTheSignUpIsLoggedAndNotSent) {
  auto tracking = makeService();
  testing_support::LogCapture log;
  signUp(*tracking, 1, "player@example.org");
  // With no setting, the only effect of the sign-up is this one log line.
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "#Error: no newsletter service is set (setting newsletter_url); the sign-up is not sent"});
}
