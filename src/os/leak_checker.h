#pragma once
// The leak checker of sanitizer builds, told which memory is not ours to free.
//
// The graphics driver, the sound library and SDL allocate memory while they start (and some lazily, on a first
// draw) that they keep until the process ends. Their modules are built without frame pointers and some are
// unloaded before the leak check runs, so the report's stack ends in "<unknown module>" and no suppression by
// library name can match it (unwinding through them the slow way was measured to deadlock). Allocations this
// thread makes while a SystemLibraryAllocations is alive are left out of the report instead; our own code keeps
// being checked everywhere else. Outside sanitizer builds it does nothing.
//
//   {
//     platform::SystemLibraryAllocations systemLibrary;
//     context = SDL_GL_CreateContext(window);
//   }
#ifdef ZORPA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

#ifdef ZORPA_SANITIZE
using SystemLibraryAllocations = __lsan::ScopedDisabler;
#else
struct SystemLibraryAllocations {
  SystemLibraryAllocations() {}  // user-provided, so a scope variable is not flagged as unused
};
#endif

}  // namespace platform
