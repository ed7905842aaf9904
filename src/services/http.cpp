/*
 * Sends HTTP PUT requests through the libcurl loaded at run time and builds service addresses with
 * its URL parser. Each public function first checks that the library loaded. httpPut parses the
 * address to require https, or plain http only to loopback, then configures one easy handle: the
 * body streams out of an Upload and the answer collects into a string. It returns a status and
 * body, or an error with status 0. httpPutAsync runs httpPut on one shared background queue and
 * posts the result to the main queue.
 */
#include "services/http.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "os/log.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "services/curl_library.h"

namespace services {
namespace {

// Only called once the caller has found the library loaded.
const CurlLibrary& curl() { return *curlLibrary(); }

struct CurlDeleter {
  // The overloads choose the matching libcurl cleanup by pointer type, so each unique_ptr frees
  // its object on every return path.
  void operator()(CURL* handle) const { curl().easy_cleanup(handle); }
  void operator()(CURLU* url) const { curl().url_cleanup(url); }
  void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, CurlDeleter>;
using Url = std::unique_ptr<CURLU, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, CurlDeleter>;

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // url_get allocates the text with libcurl's allocator, so it is released with curl().free.
  if (curl().url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string result = text;
  curl().free(text);
  return result;
}

struct Target {
  std::string scheme;
  std::string host;
};

std::optional<Target> parseTarget(const std::string& address) {
  Url url(curl().url());
  if (!url || curl().url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
  auto host = urlPart(url.get(), CURLUPART_HOST);
  if (!scheme || !host) return std::nullopt;
  std::transform(scheme->begin(), scheme->end(), scheme->begin(), [](unsigned char c) { return std::tolower(c); });
  return Target{*scheme, *host};
}

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// The body goes out from here in as many pieces as libcurl asks for.
struct Upload {
  std::string_view remaining;
};

size_t readBody(char* buffer, size_t size, size_t count, void* userdata) {
  auto* upload = static_cast<Upload*>(userdata);
  // Copies at most the buffer libcurl offers and advances the view. Returning 0 once the view is
  // empty tells libcurl the body is complete.
  const size_t n = std::min(size * count, upload->remaining.size());
  std::memcpy(buffer, upload->remaining.data(), n);
  upload->remaining.remove_prefix(n);
  return n;
}

size_t collectAnswer(char* data, size_t size, size_t count, void* userdata) {
  static_cast<std::string*>(userdata)->append(data, size * count);
  // libcurl treats a return smaller than the bytes it handed over as an error and aborts the
  // transfer, so every byte is taken.
  return size * count;
}

// Status 0 marks a request that got no HTTP answer; an empty host is logged as "(no host)".
HttpResponse failure(const std::string& host, std::string error) {
  os::logf("#Error: HTTP PUT to %s failed: %s", host.empty() ? "(no host)" : host.c_str(), error.c_str());
  return HttpResponse{0, {}, std::move(error)};
}

}  // namespace

std::optional<std::string> serviceEndpoint(const std::string& service, const std::string& path) {
  if (!curlLibrary()) return std::nullopt;
  Url url(curl().url());
  if (!url || service.empty()) return std::nullopt;
  if (curl().url_set(url.get(), CURLUPART_URL, service.c_str(), CURLU_DEFAULT_SCHEME) != CURLUE_OK) return std::nullopt;
  if (curl().url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) return std::nullopt;
  curl().url_set(url.get(), CURLUPART_QUERY, nullptr, 0);
  curl().url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  return urlPart(url.get(), CURLUPART_URL);
}

HttpResponse httpPut(const std::string& url, std::string_view body, HttpTimeouts timeouts) {
  if (!curlLibrary()) return failure("", "libcurl cannot be loaded");
  const std::optional<Target> target = parseTarget(url);
  if (!target) return failure("", "the address cannot be parsed");
  // The body may be personal (an e-mail address): it travels encrypted unless it never leaves this machine.
  if (target->scheme != "https" && !(target->scheme == "http" && isLoopback(target->host)))
    return failure(target->host, "only https is allowed (plain http only to the loopback interface)");

  Easy handle(curl().easy_init());
  if (!handle) return failure(target->host, "libcurl could not make a handle");
  CURL* h = handle.get();
  Upload upload{body};
  std::string answer;
  char errorText[CURL_ERROR_SIZE] = {};
  // An empty "Expect:" keeps libcurl from adding a header of its own and waiting for a go-ahead.
  HeaderList headers(curl().slist_append(nullptr, "Expect:"));

  curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  // Limiting protocols and refusing redirects keeps the request on the scheme and host that were
  // checked above.
  curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl().easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Timeouts then do not rely on signals, which libcurl advises when other threads are running.
  curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
  curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
  curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl().easy_setopt(h, CURLOPT_READFUNCTION, readBody);
  curl().easy_setopt(h, CURLOPT_READDATA, &upload);
  curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, collectAnswer);
  curl().easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode result = curl().easy_perform(h);
  // The error buffer holds libcurl's detailed message; when it is empty, the generic text for the
  // code is used.
  if (result != CURLE_OK) return failure(target->host, *errorText ? errorText : curl().easy_strerror(result));
  HttpResponse response;
  // Any HTTP status, 4xx and 5xx included, returns here with no error, so callers must inspect the
  // status.
  curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(answer);
  return response;
}

void httpPutAsync(std::string url, std::string body, std::function<void(const HttpResponse&)> completion,
                  HttpTimeouts timeouts) {
  // One queue, allocated once and never deleted, serves every asynchronous request.
  static os::OperationQueue* const requests = new os::OperationQueue();
  requests->addOperation([url = std::move(url), body = std::move(body), completion = std::move(completion), timeouts] {
    // The response is shared so the main-queue task copies a pointer rather than the body.
    auto response = std::make_shared<HttpResponse>(httpPut(url, body, timeouts));
    if (completion) os::MainQueue::instance().post([completion, response] { completion(*response); });
  });
}

}  // namespace services
