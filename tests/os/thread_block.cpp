// A library loaded at run time with a block of thread-local storage: each thread that touches it gets a block of
// its own from malloc.
thread_local char threadBlock[48];

extern "C" char* touchThreadBlock() {
  threadBlock[0] = 1;
  return threadBlock;
}
