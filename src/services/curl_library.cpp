#include "services/curl_library.h"

#include <optional>

#include "os/shared_library.h"

namespace services {
namespace {

std::optional<CurlLibrary> load() {
  // libcurl has kept this file name since its version 7.16; the headers carry no macro for it.
  const auto library = os::SharedLibrary::open("libcurl.so.4");
  if (!library) return std::nullopt;
  CurlLibrary functions;
  bool complete = true;
#define SERVICES_CURL_BIND(name) complete = library->bind(functions.name, "curl_" #name) && complete;
  SERVICES_CURL_FUNCTIONS(SERVICES_CURL_BIND)
#undef SERVICES_CURL_BIND
  if (!complete) return std::nullopt;
  functions.global_init(CURL_GLOBAL_DEFAULT);
  return functions;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  static const std::optional<CurlLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace services
