// A process whose threads hold their thread-local blocks of a library loaded at run time while the leak check
// runs, for the test of that check:  dynamic_tls_child <library>
// It prints how many blocks begin 16 bytes past a page boundary, where the check once misread the block's range.
#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "os/leak_checker.h"

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  void* library = ::dlopen(argv[1], RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 3;
  }
  const auto touchThreadBlock = reinterpret_cast<char* (*)()>(::dlsym(library, "touchThreadBlock"));
  if (touchThreadBlock == nullptr) return 4;

  // Enough blocks that some begin just past a page boundary, whatever else the process allocated before.
  constexpr int kThreads = 200;
  std::mutex mutex;
  std::condition_variable changed;
  int touched = 0;
  int pastPageBoundary = 0;
  bool checked = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      const auto block = reinterpret_cast<std::uintptr_t>(touchThreadBlock());
      std::unique_lock lock(mutex);
      ++touched;
      if (block % 4096 == 16) ++pastPageBoundary;
      changed.notify_all();
      changed.wait(lock, [&] { return checked; });
    });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return touched == kThreads; });
  }
  std::printf("blocks just past a page boundary: %d\n", pastPageBoundary);
  std::fflush(stdout);

  os::checkForLeaksNow();  // every thread alive, holding its block
  {
    std::lock_guard lock(mutex);
    checked = true;
  }
  changed.notify_all();
  for (std::thread& thread : threads) thread.join();
  return 0;
}
