#pragma once
// Reads the skeleton fixtures beside these tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skeleton/skeleton_json.h"

namespace skeleton_fixtures {

inline std::string fixturePath(const std::string& name) { return std::string(ZORPA_TEST_FIXTURES) + "/" + name; }

// The data, or a test failure with the reader's error.
inline std::shared_ptr<const skeleton::SkeletonData> readFixture(const std::string& name, float scale = 1) {
  skeleton::SkeletonJson reader(std::make_unique<skeleton::PlainAttachmentLoader>());
  reader.setScale(scale);
  auto data = reader.readSkeletonDataFile(fixturePath(name));
  EXPECT_TRUE(data) << name << ": " << reader.error();
  return data;
}

inline std::shared_ptr<const skeleton::SkeletonData> readText(const std::string& json, std::string* error = nullptr) {
  skeleton::SkeletonJson reader(std::make_unique<skeleton::PlainAttachmentLoader>());
  auto data = reader.readSkeletonData(json);
  if (error != nullptr) *error = reader.error();
  return data;
}

}  // namespace skeleton_fixtures
