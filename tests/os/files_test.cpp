#include <gtest/gtest.h>

#include <unistd.h>

#include "os/files.h"
#include "os/paths.h"

namespace fs = std::filesystem;

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
  const fs::path folder = platform::Paths::dataDir() / "atomic";
  const fs::path file = folder / "nested" / "save.json";
  ASSERT_TRUE(platform::writeFileAtomically(file, "first"));
  ASSERT_TRUE(platform::writeFileAtomically(file, "second, longer"));
  EXPECT_EQ(platform::readFile(file).value_or(""), "second, longer");
  int entries = 0;
  for (auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST(Files, AtomicWriteIntoAnUnwritablePlaceFailsAndKeepsTheOldFile) {
  const fs::path file = platform::Paths::dataDir() / "blocked" / "file";
  ASSERT_TRUE(platform::writeFileAtomically(file, "kept"));
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool wrote = platform::writeFileAtomically(file, "lost");
  fs::permissions(file.parent_path(), fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  EXPECT_FALSE(wrote);
  EXPECT_EQ(platform::readFile(file).value_or(""), "kept");
}

TEST(Files, MoveAsideNeverOverwritesAnEarlierDamagedFile) {
  const fs::path file = platform::Paths::dataDir() / "aside" / "profile";
  ASSERT_TRUE(platform::writeFileAtomically(file, "one"));
  auto first = platform::moveAside(file);
  ASSERT_TRUE(platform::writeFileAtomically(file, "two"));
  auto second = platform::moveAside(file);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(platform::readFile(*first).value_or(""), "one");
  EXPECT_EQ(platform::readFile(*second).value_or(""), "two");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(platform::readFile(file));
}
