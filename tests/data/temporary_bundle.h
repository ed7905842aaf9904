#pragma once
// A bundle folder of the test's own making, in place of the baked one while it lives.
#include <filesystem>
#include <string>
#include <string_view>

namespace data_testing {

class TemporaryBundle {
 public:
  TemporaryBundle();
  ~TemporaryBundle();
  TemporaryBundle(const TemporaryBundle&) = delete;
  TemporaryBundle& operator=(const TemporaryBundle&) = delete;

  // Writes a file given relative to the bundle root ("XML/data.xml").
  void write(const std::string& relative, std::string_view bytes) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace data_testing
