#pragma once
// Something a slot can show. Attachments belong to skins and do not change once the skeleton data is read,
// so any number of skeletons can share them.
#include <string>

namespace skeleton {

// The numbers are part of the loader's error text ("Unknown attachment type: 1").
enum class AttachmentType { Region = 0, BoundingBox = 1 };

class Attachment {
 public:
  explicit Attachment(std::string name) : name_(std::move(name)) {}
  virtual ~Attachment() = default;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  const std::string& name() const { return name_; }
  virtual AttachmentType type() const = 0;

 private:
  std::string name_;
};

}  // namespace skeleton
