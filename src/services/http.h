#pragma once
// A small HTTP client over libcurl for the game's one web request, a PUT. Addresses must be https, except plain
// http to the loopback interface (local test servers); redirects are not followed, every transfer is bounded by a
// connect and a total timeout, and neither a body nor an address's path, query or credentials is ever logged.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct HttpTimeouts {
  std::chrono::milliseconds connect{10'000};
  std::chrono::milliseconds total{30'000};
};

struct HttpResponse {
  long status = 0;    // the answer's status; 0 when no answer arrived
  std::string body;   // what the server answered
  std::string error;  // why no answer arrived; empty when one did
};

// The address of path on a web service: https when the service address names no scheme; the service address's
// own path, query and fragment are replaced. Nothing when the service address cannot be parsed.
std::optional<std::string> serviceEndpoint(const std::string& service, const std::string& path);

// Sends the body as a PUT, with no headers of its own, and waits for the answer (at most the total timeout).
// A failure is logged with the host alone.
HttpResponse httpPut(const std::string& url, std::string_view body, HttpTimeouts timeouts = {});

// The same on a background thread, one request after another; the completion runs on the main queue.
void httpPutAsync(std::string url, std::string body, std::function<void(const HttpResponse&)> completion,
                  HttpTimeouts timeouts = {});

}  // namespace services
