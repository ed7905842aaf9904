/*
 * Serves HTTP/1.1 on a loopback port chosen by the kernel, from one thread. The constructor binds
 * and listens, then starts the thread on serve, which accepts connections one at a time and hands
 * each to handle. handle reads the head and the Content-Length body, records the Request under the
 * mutex, asks the answer function for a Reply and writes it. The stop flag and the lifetime
 * deadline end every wait, so stop() can join the thread.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace testing_support {
namespace {

// A stop or a passed deadline is noticed within about this many milliseconds.
constexpr int kPollMs = 20;

// Waits until the descriptor is readable, the server stops or the deadline passes.
template <class Stopping>
bool waitReadable(int fd, Stopping stopping) {
  pollfd p{fd, POLLIN, 0};
  while (!stopping()) {
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready > 0) return true;
    // An interrupted poll is retried; any other error ends the wait as not readable, which closes
    // the connection or ends serve.
    if (ready < 0 && errno != EINTR) return false;
  }
  return false;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // Dropping \r as well strips the carriage return getline leaves, so " 19\r" becomes "19"; an
  // all-blank text gives "".
  const auto last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A failed or closed send gives up quietly; MSG_NOSIGNAL keeps a closed peer from raising
    // SIGPIPE.
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Answer answer, std::chrono::seconds lifetime) : answer_(std::move(answer)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // On any failure no thread starts, listening() is false and port() stays 0.
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this, deadline = std::chrono::steady_clock::now() + lifetime] { serve(deadline); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop();
  if (listenFd_ >= 0) ::close(listenFd_);
}

void LoopbackHttpServer::stop() {
  // The flag is set before joining so the serving loop and any stalled reply end within one poll
  // interval. The socket is closed only after the join, so the thread never polls a closed
  // descriptor.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Closing the socket makes the port refuse connections from now on.
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller may keep it while the server thread appends.
  return requests_;
}

bool LoopbackHttpServer::stopping(std::chrono::steady_clock::time_point deadline) const {
  return stop_ || std::chrono::steady_clock::now() >= deadline;
}

void LoopbackHttpServer::serve(std::chrono::steady_clock::time_point deadline) {
  auto done = [&] { return stopping(deadline); };
  while (waitReadable(listenFd_, done)) {
    const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Connections are served one after another, so a stalled reply blocks later accepts until stop
    // or the deadline.
    handle(connection, deadline);
    ::close(connection);
  }
}

void LoopbackHttpServer::handle(int connection, std::chrono::steady_clock::time_point deadline) {
  auto done = [&] { return stopping(deadline); };
  std::string received;
  auto readMore = [&] {
    char buffer[4096];
    if (!waitReadable(connection, done)) return false;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received.append(buffer, static_cast<size_t>(n));
    return true;
  };

  size_t headerEnd;
  // If the peer closes or the server stops before the blank line, the request is dropped
  // unrecorded.
  while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos)
    if (!readMore()) return;

  Request request;
  std::istringstream head(received.substr(0, headerEnd));
  std::string line;
  std::getline(head, line);
  // "PUT /emails.php HTTP/1.1" gives method PUT and path /emails.php; the version is ignored.
  std::istringstream(line) >> request.method >> request.path;
  while (std::getline(head, line)) {
    const auto colon = line.find(':');
    // Lines without a colon are skipped, and a repeated header keeps its last value.
    if (colon != std::string::npos) request.headers[lowerCase(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
  }
  const size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
  // Four bytes skip the blank line: a 100-byte head with Content-Length 19 waits for 123 bytes.
  // Anything beyond is ignored.
  while (received.size() < headerEnd + 4 + length)
    if (!readMore()) return;
  request.body = received.substr(headerEnd + 4, length);

  {
    std::lock_guard lock(mutex_);
    // Recording before answering lets stalled requests show up in requests() too.
    requests_.push_back(request);
  }
  // With no answer function the reply is a 200 with an empty body.
  const Reply reply = answer_ ? answer_(request) : Reply{};
  if (reply.stall) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    return;
  }
  // The reason phrase is always "Test"; Connection: close matches serve closing each connection
  // after one reply.
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n" +
                         "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& header : reply.headers) response += header + "\r\n";
  response += "\r\n" + reply.body;
  sendAll(connection, response);
}

}  // namespace testing_support
