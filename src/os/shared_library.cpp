#include "os/shared_library.h"

#include <dlfcn.h>

#include "os/leak_checker.h"
#include "os/log.h"

namespace os {

std::optional<SharedLibrary> SharedLibrary::open(const std::string& fileName) {
  void* handle = nullptr;
  {
    // What the library and those it pulls in set up while loading is theirs, kept until the process ends.
    SystemLibraryAllocations systemLibrary;
    handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) {
    const char* why = ::dlerror();
    logf("#Error: cannot load %s: %s", fileName.c_str(), why ? why : "unknown error");
    return std::nullopt;
  }
  return SharedLibrary(handle, fileName);
}

void* SharedLibrary::symbol(const char* name) const {
  void* address = ::dlsym(handle_, name);
  if (!address) logf("#Error: %s has no function %s", fileName_.c_str(), name);
  return address;
}

}  // namespace os
