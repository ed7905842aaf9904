#pragma once
// The process's sprite frames by name, loaded from frame lists (".plist", see the format note in
// sprite_frame_cache.cpp). Safe from any thread: the loading thread registers atlases while the main thread
// draws. Frame names are unique across all lists; a later frame of the same name replaces the earlier one.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sprite_frame.h"
#include "os/service.h"

namespace engine {

class SpriteFrameCache : public os::Service<SpriteFrameCache> {
 public:
  // Loads the frames of a frame list and, through the texture cache, the texture its metadata names (in the
  // list's folder). A path relative to the bundle follows the device's suffix rules. A list already loaded is
  // not read again. False, with one log line, when the list or its texture cannot be read; a malformed frame
  // is skipped with one log line.
  bool addSpriteFramesWithFile(const std::string& plist);
  // As above with a texture given by the caller instead of the one the metadata names.
  bool addSpriteFramesWithFile(const std::string& plist, std::shared_ptr<Texture2D> texture);
  void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);

  // The frame, or null.
  std::shared_ptr<SpriteFrame> spriteFrameByName(const std::string& name) const;

  // Removes the frames that the list added (the list may then be loaded again).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();

 private:
  friend os::Service<SpriteFrameCache>;
  SpriteFrameCache() = default;
  bool load(const std::string& plist, std::shared_ptr<Texture2D> texture);

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SpriteFrame>> frames_;
  std::map<std::string, std::vector<std::string>> framesOfFile_;  // list's full path -> its frame names
};

}  // namespace engine
