/*
 * Makes a fresh numbered folder under the data directory and points the bundle directory at it
 * while the object lives; the destructor restores the old bundle directory and deletes the folder.
 */
#include "data/temporary_bundle.h"

#include <gtest/gtest.h>

#include "os/files.h"
#include "os/paths.h"

namespace data_testing {

TemporaryBundle::TemporaryBundle() : previous_(os::Paths::bundleDir()) {
  static int serial = 0;
  root_ = os::Paths::dataDir() / ("bundle-" + std::to_string(++serial));
  std::filesystem::create_directories(root_);
  os::Paths::setBundleDir(root_);
}

TemporaryBundle::~TemporaryBundle() {
  os::Paths::setBundleDir(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TemporaryBundle::write(const std::string& relative, std::string_view bytes) const {
  ASSERT_TRUE(os::writeFileAtomically(root_ / relative, bytes)) << relative;
}

}  // namespace data_testing
