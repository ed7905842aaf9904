#include "os/leak_checker.h"

#ifdef ZORPA_SANITIZE
// The sanitizer's own defaults for every program of the build, however it is started; ASAN_OPTIONS still has
// the last word.
//
// Threads get the thread-local blocks of libraries loaded at run time (the GL driver's, the sound library's) from
// malloc, and the address sanitizer follows each first access to one to record its range for the leak check.
// This version of it still guesses the range the way old C libraries laid the block out: when the block begins
// 16 bytes past a page boundary, it reads the 16 bytes before the block as that layout's size and start. Those
// bytes are its own allocation header, so the recorded range starts at a small number or a thread's number
// shifted up by 32, and the leak check's tracer crashed on it (signal 11 at that address). On this C library the
// guess yields nothing else: every other block is recorded as empty. Left unrecorded, the leak check scans the
// same memory as before, minus the bogus ranges.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace os {

void checkForLeaksNow() {
#ifdef ZORPA_SANITIZE
  __lsan_do_leak_check();
#endif
}

}  // namespace os
