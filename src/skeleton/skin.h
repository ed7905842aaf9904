#pragma once
// A named set of attachments, each keyed by its slot and its attachment name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/attachment.h"

namespace skeleton {

class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  const std::string& name() const { return name_; }

  void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
  // Nothing when the skin has no such attachment.
  const Attachment* attachment(int slotIndex, std::string_view name) const;
  // Every attachment with its slot and key name, slots in ascending order.
  void forEach(const std::function<void(int slotIndex, const std::string& name, const Attachment&)>& visit) const;

 private:
  std::string name_;
  std::map<int, std::map<std::string, std::unique_ptr<Attachment>, std::less<>>> attachments_;
};

}  // namespace skeleton
