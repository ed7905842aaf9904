#pragma once
// A tiny HTTP server for tests: listens on 127.0.0.1 only, on a port of its own, answers one request per
// connection from a test's answer function and records what it received. It stops when destroyed, when stop()
// is called, or by itself once its lifetime is over, so a test that goes wrong cannot leave it running.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines, e.g. "Location: /elsewhere"
    bool stall = false;                // keep the connection open and never answer
  };
  using Answer = std::function<Reply(const Request&)>;
  static Reply reply(int status, std::string body, std::vector<std::string> headers = {}) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
  }

  explicit LoopbackHttpServer(Answer answer = {}, std::chrono::seconds lifetime = std::chrono::seconds(30));
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool listening() const { return listenFd_ >= 0; }
  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string url(const std::string& path = "") const;

  std::vector<Request> requests() const;
  void stop();

 private:
  void serve(std::chrono::steady_clock::time_point deadline);
  void handle(int connection, std::chrono::steady_clock::time_point deadline);
  bool stopping(std::chrono::steady_clock::time_point deadline) const;

  Answer answer_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_ = false;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testing_support
