/*
 * Collects the frame names drawn by a skeleton's region attachments, walking skins, then slots,
 * then attachments; a missing skins key yields an empty set, not an error.
 */
#include "skeleton_regions.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace atlas {

std::optional<std::set<std::string>> regionFramesOf(const std::filesystem::path& skeletonJson, std::string& error) {
  std::ifstream in(skeletonJson);
  // With exceptions off, bad JSON becomes a discarded value, checked just below.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "cannot parse skeleton " + skeletonJson.string();
    return std::nullopt;
  }
  std::set<std::string> frames;
  const auto skins = doc.value("skins", nlohmann::json::object());
  for (const auto& [skinName, slots] : skins.items()) {
    for (const auto& [slotName, attachments] : slots.items()) {
      for (const auto& [attachmentName, attachment] : attachments.items()) {
        // An attachment with no type counts as a region.
        if (attachment.value("type", std::string("region")) != "region") continue;
        // Falls back to the attachment's key; arm/hand becomes hand, and the set merges duplicates
        // across skins.
        std::string name = attachment.value("name", attachmentName);
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        frames.insert(name);
      }
    }
  }
  return frames;
}

}  // namespace atlas
