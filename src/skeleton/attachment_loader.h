#pragma once
// The seam through which the reader makes attachments: a renderer supplies a loader that knows where the
// textures live. A loader that cannot make an attachment returns nothing and sets its error text; the reader
// then stops and reports that text.
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/attachment.h"

namespace skeleton {

class Skin;

class AttachmentLoader {
 public:
  virtual ~AttachmentLoader() = default;

  // name: the attachment's name; path: the file's "path" for it (the name when absent).
  // The reader sets the placement, colour or vertices afterwards.
  virtual std::unique_ptr<Attachment> newAttachment(const Skin& skin, AttachmentType type, const std::string& name,
                                                    const std::string& path) = 0;

  const std::string& error() const { return error_; }
  void clearError() { error_.clear(); }

 protected:
  void setError(std::string_view text, std::string_view detail) {
    error_ = text;
    error_ += detail;
  }

 private:
  std::string error_;
};

// Makes every attachment type with no texture behind it: region attachments show their whole texture.
// For tools and tests that need poses and quads but no atlas.
class PlainAttachmentLoader : public AttachmentLoader {
 public:
  std::unique_ptr<Attachment> newAttachment(const Skin& skin, AttachmentType type, const std::string& name,
                                            const std::string& path) override;
};

}  // namespace skeleton
