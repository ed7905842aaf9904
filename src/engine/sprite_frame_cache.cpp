// Frame lists (".plist"), written by the project's atlas packer; both sides follow this note.
//
// An XML property list. Top dict: "frames" -> dict of frame name -> dict; "metadata" -> dict.
// Per frame:
//   "frame"            "{{x,y},{w,h}}"  the frame's rectangle in the texture, pixels, x,y from the top-left;
//                                       w,h are the UNROTATED width and height (when rotated, the texture region
//                                       is h wide and w tall)
//   "offset"           "{x,y}"          the trimmed rectangle's centre offset from the untrimmed centre, pixels,
//                                       y up
//   "rotated"          <true/>/<false/> stored rotated 90 degrees clockwise in the texture
//   "sourceColorRect"  "{{x,y},{w,h}}"  the trimmed rectangle within the untrimmed image (y from the top)
//   "sourceSize"       "{w,h}"          the untrimmed size in pixels
//   "clearColumns"     "{first,end}"    optional: columns of the trimmed rectangle, pixels from its left edge,
//                                       in which every pixel is fully clear (all four channels 0)
//   "opaqueRect"       "{{x,y},{w,h}}"  optional: a rectangle of the trimmed rectangle, pixels from its top-left,
//                                       in which every pixel is fully opaque (alpha 255)
// Metadata: "format" <integer>2</integer>, "textureFileName" (the actual file name, device suffix included, in
// the plist's folder, e.g. "layers-hd.pvr.ccz"), "size" "{w,h}".
// Pixel sizes: plain files at 1x phone points, "-hd" at 2x, "-ipadhd" at 4x.
#include "engine/sprite_frame_cache.h"

#include <filesystem>

#include "engine/property_list.h"
#include "engine/resource_path.h"
#include "engine/texture_cache.h"
#include "os/files.h"
#include "os/log.h"

namespace engine {
namespace {

const std::string* stringEntry(const PlistValue& dictionary, const char* key) {
  const PlistValue* value = dictionary.find(key);
  return value ? value->asString() : nullptr;
}

// One frame of the list, or nothing (with `why` set) when its entries are missing or malformed.
std::shared_ptr<SpriteFrame> readFrame(const PlistValue& entry, const std::shared_ptr<Texture2D>& texture,
                                       std::string& why) {
  if (!entry.asDictionary()) return why = "not a dictionary", nullptr;
  const std::string* frameText = stringEntry(entry, "frame");
  const auto rect = frameText ? parsePlistRect(*frameText) : std::nullopt;
  if (!rect || rect->size.width <= 0 || rect->size.height <= 0) return why = "bad \"frame\"", nullptr;

  Vec2 offset;
  if (const PlistValue* value = entry.find("offset")) {
    const auto parsed = value->asString() ? parsePlistPoint(*value->asString()) : std::nullopt;
    if (!parsed) return why = "bad \"offset\"", nullptr;
    offset = *parsed;
  }
  Size sourceSize = rect->size;
  if (const PlistValue* value = entry.find("sourceSize")) {
    const auto parsed = value->asString() ? parsePlistSize(*value->asString()) : std::nullopt;
    if (!parsed) return why = "bad \"sourceSize\"", nullptr;
    sourceSize = *parsed;
  }
  bool rotated = false;
  if (const PlistValue* value = entry.find("rotated")) {
    if (!value->asBool()) return why = "bad \"rotated\"", nullptr;
    rotated = *value->asBool();
  }
  std::optional<ClearColumns> clear;
  if (const PlistValue* value = entry.find("clearColumns")) {
    const auto parsed = value->asString() ? parsePlistPoint(*value->asString()) : std::nullopt;
    if (!parsed || parsed->x < 0 || parsed->y <= parsed->x || parsed->y > rect->size.width)
      return why = "bad \"clearColumns\"", nullptr;
    clear = ClearColumns{parsed->x, parsed->y};
  }
  std::optional<Rect> opaque;
  if (const PlistValue* value = entry.find("opaqueRect")) {
    const auto parsed = value->asString() ? parsePlistRect(*value->asString()) : std::nullopt;
    if (!parsed || parsed->origin.x < 0 || parsed->origin.y < 0 || parsed->size.width <= 0 ||
        parsed->size.height <= 0 || parsed->origin.x + parsed->size.width > rect->size.width ||
        parsed->origin.y + parsed->size.height > rect->size.height)
      return why = "bad \"opaqueRect\"", nullptr;
    opaque = parsed;
  }
  auto frame = SpriteFrame::createWithTexture(texture, *rect, rotated, offset, sourceSize);
  if (frame && clear) frame->setClearColumnsInPixels(*clear);
  if (frame && opaque) frame->setOpaqueRectInPixels(*opaque);
  return frame;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, std::shared_ptr<Texture2D> texture) {
  if (!texture) return false;
  return load(plist, std::move(texture));
}

bool SpriteFrameCache::load(const std::string& plist, std::shared_ptr<Texture2D> texture) {
  const auto file = resolveResource(plist);
  if (!file) {
    os::logf("#Error: no frame list found for %s", plist.c_str());
    return false;
  }
  const std::string key = file->lexically_normal().string();
  {
    std::lock_guard lock(mutex_);
    if (framesOfFile_.contains(key)) return true;
  }
  const auto bytes = os::readFile(*file);
  std::string error = "cannot read the file";
  const auto root = bytes ? parsePropertyList(*bytes, error) : std::nullopt;
  const PlistValue* frames = root ? root->find("frames") : nullptr;
  if (root && (!frames || !frames->asDictionary())) error = "no \"frames\" dictionary";
  if (!frames || !frames->asDictionary()) {
    os::logf("#Error: bad frame list %s: %s", key.c_str(), error.c_str());
    return false;
  }

  if (!texture) {
    const PlistValue* metadata = root->find("metadata");
    const std::string* textureName = metadata ? stringEntry(*metadata, "textureFileName") : nullptr;
    if (textureName == nullptr || textureName->empty()) {
      os::logf("#Error: bad frame list %s: no \"textureFileName\" in its metadata", key.c_str());
      return false;
    }
    // The texture name is a file in the list's folder; a name that tries to leave it is not followed.
    const std::filesystem::path textureFile(*textureName);
    if (textureFile.has_parent_path()) {
      os::logf("#Error: bad frame list %s: texture name %s is not a plain file name", key.c_str(),
               textureName->c_str());
      return false;
    }
    texture = TextureCache::instance().addImage((file->parent_path() / textureFile).string());
    if (!texture) {
      os::logf("#Error: frame list %s: its texture %s cannot be loaded", key.c_str(), textureName->c_str());
      return false;
    }
  }

  std::vector<std::pair<std::string, std::shared_ptr<SpriteFrame>>> loaded;
  for (const auto& [name, entry] : *frames->asDictionary()) {
    std::string why;
    if (auto frame = readFrame(entry, texture, why)) {
      loaded.emplace_back(name, std::move(frame));
    } else {
      os::logf("#Error: frame list %s: frame %s skipped: %s", key.c_str(), name.c_str(), why.c_str());
    }
  }

  std::lock_guard lock(mutex_);
  std::vector<std::string>& names = framesOfFile_[key];
  for (auto& [name, frame] : loaded) {
    frames_[name] = std::move(frame);
    names.push_back(name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
  if (!frame) return;
  std::lock_guard lock(mutex_);
  frames_[name] = std::move(frame);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  const std::string key = resourceKey(plist);
  std::lock_guard lock(mutex_);
  const auto found = framesOfFile_.find(key);
  if (found == framesOfFile_.end()) return;
  for (const std::string& name : found->second) frames_.erase(name);
  framesOfFile_.erase(found);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  std::lock_guard lock(mutex_);
  frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
  std::lock_guard lock(mutex_);
  frames_.clear();
  framesOfFile_.clear();
}

}  // namespace engine
