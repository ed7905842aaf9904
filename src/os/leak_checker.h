#pragma once
// The leak checker of sanitizer builds, told which memory is not ours to free, and run where it is safe.
//
// The graphics driver, the sound library and SDL allocate memory while they start (and some lazily, on a first
// draw) that they keep until the process ends. Their modules are built without frame pointers and some are
// unloaded before the leak check runs, so the report's stack ends in "<unknown module>" and no suppression by
// library name can match it (unwinding through them the slow way was measured to deadlock). Allocations this
// thread makes while a SystemLibraryAllocations is alive are left out of the report instead; our own code keeps
// being checked everywhere else. Outside sanitizer builds it does nothing.
//
//   {
//     os::SystemLibraryAllocations systemLibrary;
//     context = SDL_GL_CreateContext(window);
//   }
#ifdef ZORPA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace os {

#ifdef ZORPA_SANITIZE
using SystemLibraryAllocations = __lsan::ScopedDisabler;
#else
struct SystemLibraryAllocations {
  SystemLibraryAllocations() {}  // user-provided, so a scope variable is not flagged as unused
};
#endif

// Runs the leak check now instead of at exit (the check at exit is then skipped). Every program calls it last in
// main, with its own threads joined, so the check sees what the program itself still holds and nothing that the
// exit handlers and the destructors of statics are tearing down meanwhile. Outside sanitizer builds it does
// nothing.
void checkForLeaksNow();

}  // namespace os
