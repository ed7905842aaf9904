// The libcurl PUT client against a server of the test's own on 127.0.0.1; no other address is ever contacted.
#include "services/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "loopback_http_server.h"
#include "os/main_queue.h"
#include "support/log_capture.h"
#include "support/main_queue_wait.h"

using testing_support::drainMainQueueUntil;
using testing_support::LoopbackHttpServer;
using namespace std::chrono_literals;

// Each case pairs a service setting with its expected endpoint. A bare host gets https, a given
// port is kept, and an existing path, query and fragment are all replaced by the requested path.
// An explicit http scheme stays http.
TEST(ServiceEndpoint, NamesThePathOnTheServiceHttpsUnlessTheServiceSaysOtherwise) {
  struct Case {
    const char* service;
    const char* endpoint;
  };
  const Case cases[] = {
      {"news.example.org", "https://news.example.org/emails.php"},
      {"news.example.org:8443", "https://news.example.org:8443/emails.php"},
      {"https://news.example.org/old/path?key=1#top", "https://news.example.org/emails.php"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/emails.php"},
  };
  for (const auto& c : cases) EXPECT_EQ(services::serviceEndpoint(c.service, "/emails.php"), c.endpoint) << c.service;

  // An empty setting, a scheme with no host, and a host containing a space must each give no
  // endpoint at all.
  for (const char* unusable : {"", "https://", "http://exa mple.org"})
    EXPECT_FALSE(services::serviceEndpoint(unusable, "/emails.php")) << unusable;
}

TEST(HttpPut, SendsThePutWithTheBodyExactlyAndNoHeadersOfItsOwn) {
  LoopbackHttpServer server(
      [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::reply(201, "thanks"); });
  ASSERT_TRUE(server.listening());

  // The last body has two spaces, fourteen letters and spaces, one more space and a two-byte UTF-8
  // character, so its Content-Length must read 19 and not its character count of 18.
  for (const std::string body : {"player@example.org", "", "  not an address \xc3\xa9"}) {
    const services::HttpResponse response = services::httpPut(server.url("/emails.php"), body);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "thanks");
    EXPECT_EQ(response.error, "");
    // The server appends requests in arrival order, so back() is the one just sent; the emptiness
    // check keeps back() off an empty vector.
    ASSERT_FALSE(server.requests().empty());
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/emails.php");
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.headers.at("content-length"), std::to_string(body.size()));
    // Names are looked up in lower case because the loopback server lowers them; both absences
    // show the client added neither header.
    EXPECT_FALSE(request.headers.count("content-type"));
    EXPECT_FALSE(request.headers.count("expect"));
  }
  // One request per pass, so exactly three means no retries.
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST(HttpPut, AnErrorStatusIsStillAnAnswerAndRedirectsAreNotFollowed) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
    // Any other path answers 200 "followed", so a followed Location would show as status 200 and a
    // second recorded request.
    if (request.path == "/emails.php") return LoopbackHttpServer::reply(302, "moved", {"Location: /elsewhere"});
    return LoopbackHttpServer::reply(200, "followed");
  });
  const services::HttpResponse response = services::httpPut(server.url("/emails.php"), "a@b.c");
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.body, "moved");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpPut, FailuresAnswerNoStatusAndLogTheHostButNeverTheBodyOrPath) {
  LoopbackHttpServer stalling([](const LoopbackHttpServer::Request&) {
    LoopbackHttpServer::Reply reply;
    reply.stall = true;
    return reply;
  });
  // The URL is taken while the port is still known; stop() then closes the socket so connecting to
  // it is refused.
  LoopbackHttpServer closed;
  const std::string closedUrl = closed.url("/secret/path?token=hidden");
  closed.stop();

  struct Case {
    const char* name;
    std::string url;
    services::HttpTimeouts timeouts;
    const char* errorText;
  };
  // The error fragments drop first letters to match either capitalisation, and the empty fragment
  // matches any error because find("") returns 0. The stalling cases pass timeouts of at most a
  // second, far below the server's 30-second lifetime.
  const Case cases[] = {
      {"no answer within the total timeout", stalling.url("/secret/path?token=hidden"), {1000ms, 300ms}, "imed out"},
      {"nobody listening", closedUrl, {}, "onnect"},
      // The plain server cannot speak TLS: https really is spoken.
      {"https to a plain server",
       "https://127.0.0.1:" + std::to_string(stalling.port()) + "/secret/path?token=hidden",
       {1000ms, 300ms},
       ""},
      {"plain http beyond the loopback interface", "http://127.0.0.2:1/secret/path?token=hidden", {}, "https"},
      {"a scheme other than http", "ftp://127.0.0.1:1/secret/path?token=hidden", {}, "https"},
      {"not an address", "::::", {}, "parsed"},
  };
  for (const auto& c : cases) {
    // A fresh capture per case lets each failure be held to exactly one log line.
    testing_support::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    const services::HttpResponse response = services::httpPut(c.url, "player@example.org", c.timeouts);
    EXPECT_EQ(response.status, 0) << c.name;
    EXPECT_NE(response.error.find(c.errorText), std::string::npos) << c.name << ": " << response.error;
    // The stalling server would hold the request for its whole lifetime; the client gives up on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    const std::string line = log.lines().front();
    // rfind with position 0 only matches at the start, so this checks the line begins with the
    // prefix.
    EXPECT_EQ(line.rfind("#Error: HTTP PUT to ", 0), 0u) << line;
    for (const char* hidden : {"player@example.org", "secret", "hidden"})
      EXPECT_EQ(line.find(hidden), std::string::npos) << line;
  }
}

TEST(HttpPutAsync, AnswersOnTheMainQueueInTheOrderOfTheRequests) {
  int answered = 0;
  LoopbackHttpServer server([&](const LoopbackHttpServer::Request& request) {
    return LoopbackHttpServer::reply(200, "answer to " + request.body);
  });
  std::vector<std::string> answers;
  for (const char* body : {"first", "second"})
    services::httpPutAsync(server.url("/emails.php"), body, [&](const services::HttpResponse& response) {
      EXPECT_TRUE(os::MainQueue::instance().isMainThread());
      answers.push_back(response.body);
      ++answered;
    });
  // Nothing answers before the main queue runs.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (server.requests().size() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(answers.empty());
  // Draining runs the queued callbacks until both have run; the expected order matches the order
  // the two puts were made.
  ASSERT_TRUE(drainMainQueueUntil([&] { return answered == 2; }));
  EXPECT_EQ(answers, (std::vector<std::string>{"answer to first", "answer to second"}));
}
