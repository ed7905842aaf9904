/*
 * Checks UserDefaults, a typed key-value store kept in a JSON file. Values written through one
 * instance must read back from a fresh instance on the same file. Missing or wrongly typed keys
 * read as zero, false or an empty optional, and integers come only from numbers that fit in 64
 * bits. A file that cannot be read as a JSON object is moved aside, and the store starts empty.
 */
#include "os/user_defaults.h"

#include <gtest/gtest.h>

#include "os/files.h"
#include "os/paths.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using os::UserDefaults;

TEST(UserDefaults, ValuesSurviveAReloadFromDisk) {
  const fs::path file = os::Paths::dataDir() / "defaults-roundtrip.json";
  {
    UserDefaults d(file);
    d.setBool("iCloudOn", true);
    d.setInteger("count", -42);
    d.setDouble("ratio", 0.25);
    d.setString("name", "Ninja");
    // Bytes up to 255 check that binary data passes through the JSON file unchanged.
    d.setData("token", {0, 1, 2, 250, 255});
    d.setBool("gone", true);
    d.removeObjectForKey("gone");
  }
  UserDefaults d(file);
  EXPECT_TRUE(d.boolForKey("iCloudOn"));
  EXPECT_EQ(d.integerForKey("count"), -42);
  EXPECT_DOUBLE_EQ(d.doubleForKey("ratio"), 0.25);
  EXPECT_EQ(d.stringForKey("name").value_or(""), "Ninja");
  EXPECT_EQ(d.dataForKey("token").value_or(std::vector<uint8_t>{}), (std::vector<uint8_t>{0, 1, 2, 250, 255}));
  EXPECT_FALSE(d.hasKey("gone"));
  // Missing or wrong-typed keys read as nothing.
  EXPECT_FALSE(d.boolForKey("missing"));
  EXPECT_EQ(d.integerForKey("name"), 0);
  EXPECT_FALSE(d.stringForKey("count"));
  EXPECT_FALSE(d.dataForKey("name"));
}

TEST(UserDefaults, IntegersReadFromRealsOnlyWhenSixtyFourBitsHoldThem) {
  const fs::path file = os::Paths::dataDir() / "defaults-reals.json";
  // Written by hand or by another program: reals where integers are read (1e308 found by fuzzing).
  ASSERT_TRUE(os::writeFileAtomically(
      file,
      R"({"huge": 1e308, "tiny": -1e300, "whole": 12.75, "big": 9007199254740993, "min": -9223372036854775808})"));
  UserDefaults d(file);
  EXPECT_EQ(d.integerForKey("huge"), 0);
  EXPECT_EQ(d.integerForKey("tiny"), 0);
  // A real with a fraction is cut to its whole part: 12.75 gives 12.
  EXPECT_EQ(d.integerForKey("whole"), 12);
  // 9007199254740993 is 2^53 + 1, which no double can hold, so a read through a double would give
  // 9007199254740992.
  EXPECT_EQ(d.integerForKey("big"), 9007199254740993) << "integers are read exactly, not through a double";
  EXPECT_EQ(d.integerForKey("min"), INT64_MIN);
  fs::remove(file);
}

TEST(UserDefaults, DamagedFileIsMovedAsideAndDefaultsStartEmpty) {
  // An empty file and a JSON array count as damaged too, as well as text cut short and binary
  // bytes.
  const char* damaged[] = {"{\"iCloudOn\": tr", "", "[1,2,3]", "\x01\x02garbage"};
  int n = 0;
  for (const char* content : damaged) {
    const fs::path file = os::Paths::dataDir() / ("defaults-damaged-" + std::to_string(n++) + ".json");
    ASSERT_TRUE(os::writeFileAtomically(file, content));
    testing_support::LogCapture log;
    UserDefaults d(file);
    EXPECT_FALSE(d.hasKey("iCloudOn"));
    EXPECT_TRUE(log.contains("damaged")) << content;
    fs::path aside = file;
    // The damaged content is kept byte for byte under the original name with .damaged-1 appended.
    aside += ".damaged-1";
    EXPECT_EQ(os::readFile(aside).value_or("?"), content);
    d.setBool("iCloudOn", true);
    // A write after the move must produce a file that a fresh instance loads normally.
    EXPECT_TRUE(UserDefaults(file).boolForKey("iCloudOn"));
  }
}
