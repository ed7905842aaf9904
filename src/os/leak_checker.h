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

// Runs the leak check now instead of at exit, once no thread of the process is still on its way out; the check
// at exit is then skipped. The check stops every thread listed in /proc with ptrace, and a joined thread is not
// gone yet: the join returns as soon as the kernel clears the thread's id, and the thread stays listed until the
// kernel has finished its exit. At exit that was the rule, not the exception: the GL driver joins its shader-cache
// thread in its exit handler, just before the check at exit, and the game joins its queue thread as it ends; the
// checker's tracer then crashed under load ("Tracer caught signal 11"). So every process calls this last in main,
// before the exit handlers, with its own threads joined. Outside sanitizer builds it does nothing.
void checkForLeaksNow();

}  // namespace os
