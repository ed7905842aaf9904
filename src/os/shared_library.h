#pragma once
// A system library loaded when it is first needed instead of when the process starts. The sound decoder's and the
// web client's libraries pull in more than a hundred others, and loading those at start would delay the splash's
// first frame by a tenth of a second or more: the decoder is wanted only once loading reaches the sound files, and
// the web client for a request a player may never send.
// A library stays loaded for the rest of the process.
#include <optional>
#include <string>

namespace os {

class SharedLibrary {
 public:
  // The library by file name, as the dynamic linker finds it ("libcurl.so.4"); nothing, after one log line saying
  // why, when it cannot be loaded.
  static std::optional<SharedLibrary> open(const std::string& fileName);

  // Points function at the library's function of that name; false, after one log line, when there is none.
  template <class Function>
  bool bind(Function*& function, const char* name) const {
    function = reinterpret_cast<Function*>(symbol(name));
    return function != nullptr;
  }

 private:
  SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}
  void* symbol(const char* name) const;

  void* handle_;
  std::string fileName_;
};

}  // namespace os
