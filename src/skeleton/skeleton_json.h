#pragma once
// Reads skeleton data from the JSON that 2D skeletal-animation editors export (fields: skeleton_json_format.md
// beside this file). Lengths are multiplied by the scale; attachments are made by the attachment loader.
// A file that cannot be read, is malformed or truncated, names something that does not exist, or has an
// attachment the loader cannot make gives no data and an error text; the reader never throws.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/attachment_loader.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class SkeletonJson {
 public:
  // The reader owns its loader.
  explicit SkeletonJson(std::unique_ptr<AttachmentLoader> loader);

  float scale() const { return scale_; }
  void setScale(float scale) { scale_ = scale; }
  AttachmentLoader& attachmentLoader() { return *loader_; }

  // The reason the last read gave nothing; empty after a good read.
  const std::string& error() const { return error_; }

  std::shared_ptr<const SkeletonData> readSkeletonData(std::string_view json);
  std::shared_ptr<const SkeletonData> readSkeletonDataFile(const std::filesystem::path& path);

 private:
  std::unique_ptr<AttachmentLoader> loader_;
  float scale_ = 1;
  std::string error_;
};

}  // namespace skeleton
