#include "os/folder_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

#include "os/log.h"

namespace os {
namespace fs = std::filesystem;

namespace {
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// How long things must stay quiet after a change before it is reported.
constexpr int kQuietMilliseconds = 50;
}  // namespace

struct FolderWatcher::Impl {
  Impl(fs::path folder, int depth, std::function<void()> changed)
      : root(std::move(folder)), maxDepth(depth), report(std::move(changed)) {
    inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify < 0 || stop < 0) {
      logf("#Error: cannot watch %s for changes: %s", root.c_str(), std::strerror(errno));
      return;
    }
    watch(root, 0);
    thread = std::thread([this] { run(); });
  }

  ~Impl() {
    if (thread.joinable()) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t written = ::write(stop, &one, sizeof one);
      thread.join();
    }
    if (inotify >= 0) ::close(inotify);
    if (stop >= 0) ::close(stop);
  }

  // Watches the folder and, within the depth, every folder below it.
  void watch(const fs::path& folder, int depth) {
    const int wd = ::inotify_add_watch(inotify, folder.c_str(), kChanges | IN_ONLYDIR);
    if (wd < 0) return;  // gone already, or not a folder: its parent's events still tell
    depths[wd] = {folder, depth};
    if (depth >= maxDepth) return;
    // Stepped with error codes: a folder removed while it is read must not end the watcher's thread.
    std::error_code ec;
    for (fs::directory_iterator item(folder, ec), end; !ec && item != end; item.increment(ec)) {
      std::error_code kind;
      if (item->is_directory(kind) && !item->is_symlink(kind)) watch(item->path(), depth + 1);
    }
  }

  // Reads the waiting events; answers whether any was a change.
  bool readEvents() {
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
      const ssize_t n = ::read(inotify, buffer, sizeof buffer);
      if (n <= 0) return changed;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_IGNORED) {
          depths.erase(event->wd);
          continue;
        }
        changed = true;
        const auto folder = depths.find(event->wd);
        if (folder == depths.end() || event->len == 0) continue;
        if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && folder->second.second < maxDepth)
          watch(folder->second.first / event->name, folder->second.second + 1);
      }
    }
  }

  void run() {
    bool pending = false;
    for (;;) {
      pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
      const int ready = ::poll(fds, 2, pending ? kQuietMilliseconds : -1);
      if (ready < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;
      if (ready > 0 && (fds[0].revents & POLLIN)) {
        pending = readEvents() || pending;
      } else if (ready == 0 && pending) {
        pending = false;
        report();
      }
    }
  }

  const fs::path root;
  const int maxDepth;
  const std::function<void()> report;
  int inotify = -1;
  int stop = -1;
  std::map<int, std::pair<fs::path, int>> depths;  // watch descriptor -> its folder and depth
  std::thread thread;
};

FolderWatcher::FolderWatcher(fs::path folder, int depth, std::function<void()> changed)
    : impl_(std::make_unique<Impl>(std::move(folder), depth, std::move(changed))) {}

FolderWatcher::~FolderWatcher() = default;

}  // namespace os
