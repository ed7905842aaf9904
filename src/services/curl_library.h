#pragma once
// The libcurl functions the web client calls, from the library loaded at their first use (see
// os/shared_library.h): the game's binary does not link libcurl, so its launch does not wait for it.
#include <curl/curl.h>

namespace services {

// Each function by its name without the "curl_" prefix.
#define SERVICES_CURL_FUNCTIONS(X) \
  X(global_init)                   \
  X(easy_init)                     \
  X(easy_setopt)                   \
  X(easy_perform)                  \
  X(easy_getinfo)                  \
  X(easy_strerror)                 \
  X(easy_cleanup)                  \
  X(slist_append)                  \
  X(slist_free_all)                \
  X(url)                           \
  X(url_set)                       \
  X(url_get)                       \
  X(url_cleanup)                   \
  X(free)

struct CurlLibrary {
#define SERVICES_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  SERVICES_CURL_FUNCTIONS(SERVICES_CURL_POINTER)
#undef SERVICES_CURL_POINTER
};

// The functions, loaded (and libcurl initialised) at the first call from any thread; null when the library or a
// function is missing (logged once), and every later call gives the same answer.
const CurlLibrary* curlLibrary();

}  // namespace services
