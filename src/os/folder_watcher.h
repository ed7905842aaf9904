#pragma once
// Watches a folder, and the folders below it down to a depth, for changes that anyone makes: items made, written,
// moved in or out, or removed. Folders made or moved in later are watched as they appear. After a change the
// watcher waits until things have been quiet for a moment (a writer's burst of steps), then reports once.
#include <filesystem>
#include <functional>
#include <memory>

namespace os {

class FolderWatcher {
 public:
  // `changed` runs on the watcher's own thread. A folder that cannot be watched is logged and reports nothing.
  FolderWatcher(std::filesystem::path folder, int depth, std::function<void()> changed);
  // Stops watching; no report runs once this returns.
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace os
