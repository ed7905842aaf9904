/*
 * Exercises the file helpers: readFile with a byte limit and an error code,
 * removeLeftoverTemporaries, writeFileAtomically and moveAside. Each test works in its own folder
 * under the data folder. writeFileAtomically creates missing parent folders, since several tests
 * write into paths whose folders they never make.
 */
#include "os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "os/paths.h"

namespace fs = std::filesystem;

// Each case makes one kind of path, reads it with a 1000-byte limit, and checks both the bytes
// returned and the error code left behind. A regular file up to exactly the limit is read, and
// anything else gives nullopt with a reason.
TEST(Files, ReadsOnlyRegularFilesUpToTheirLimitAndTellsWhy) {
  const fs::path folder = os::Paths::dataDir() / "bounded";
  fs::create_directories(folder);
  const uint64_t limit = 1000;
  const std::string atLimit(limit, 'x');
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::optional<std::string> bytes;
    std::error_code error;
  } cases[] = {
      {"a small file", [](const fs::path& f) { os::writeFileAtomically(f, "{}"); }, "{}", {}},
      {"an empty file", [](const fs::path& f) { os::writeFileAtomically(f, ""); }, "", {}},
      {"a file at the limit", [&](const fs::path& f) { os::writeFileAtomically(f, atLimit); }, atLimit, {}},
      {"a link to a file",
       [&](const fs::path& f) {
         // The link points at a regular file, so reading through it succeeds and returns the
         // target's contents.
         os::writeFileAtomically(folder / "target", "linked");
         fs::create_symlink(folder / "target", f);
       },
       "linked",
       {}},
      {"no file", [](const fs::path&) {}, std::nullopt, std::make_error_code(std::errc::no_such_file_or_directory)},
      {"one byte over the limit", [&](const fs::path& f) { os::writeFileAtomically(f, atLimit + "x"); }, std::nullopt,
       os::FileError::tooLarge},
      {"a 2 GB sparse file",
       [](const fs::path& f) {
         os::writeFileAtomically(f, "");
         // This grows the file to 2,000,000,000 bytes without writing any data, and the read must
         // still end in tooLarge rather than returning bytes.
         fs::resize_file(f, 2'000'000'000);
       },
       std::nullopt, os::FileError::tooLarge},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, std::nullopt,
       os::FileError::notARegularFile},
      // Nobody writes to it: opening it must not wait for a writer.
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, std::nullopt, os::FileError::notARegularFile},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, std::nullopt,
       os::FileError::notARegularFile},
  };
  // n numbers the case files, so every case gets a fresh path and no case sees what an earlier one
  // made.
  int n = 0;
  for (const auto& c : cases) {
    const fs::path file = folder / ("case-" + std::to_string(n++));
    c.make(file);
    // The error starts out non-empty, so a successful read passes only if readFile clears it to
    // the empty code rather than leaving it untouched.
    std::error_code error = std::make_error_code(std::errc::interrupted);
    EXPECT_EQ(os::readFile(file, limit, error), c.bytes) << c.what;
    EXPECT_EQ(error, c.error) << c.what << ": " << error.message();
  }
}

TEST(Files, LeftoverTemporariesOfAFileAreRemovedAndNothingElse) {
  const fs::path folder = os::Paths::dataDir() / "leftovers";
  const fs::path file = folder / "store.json";
  ASSERT_TRUE(os::writeFileAtomically(file, "kept"));
  // Leftovers are a dot, the file's name, a dot and six letters or digits. The others differ in
  // one way each: a longer or odd-character tail, no leading dot, or another file's name.
  const char* leftovers[] = {".store.json.a1B2c3", ".store.json.XXXXXX"};
  const char* others[] = {".store.json.damaged", ".other.json.a1B2c3", "store.json.a1B2c3",
                          ".store.json.a1B2c34", ".store.json.a1B2c~", ".store.json.a1-2c3"};
  for (const char* name : leftovers) ASSERT_TRUE(os::writeFileAtomically(folder / name, "half"));
  for (const char* name : others) ASSERT_TRUE(os::writeFileAtomically(folder / name, "theirs"));
  // Named like leftovers, but no file mkstemp makes: a link to a file outside, and a folder.
  const fs::path outside = os::Paths::dataDir() / "outside.json";
  ASSERT_TRUE(os::writeFileAtomically(outside, "theirs"));
  // A link and a folder carry leftover-shaped names, but both must survive, and the file the link
  // points at must keep its contents.
  fs::create_symlink(outside, folder / ".store.json.L1nk00");
  ASSERT_TRUE(os::writeFileAtomically(folder / ".store.json.F0lder" / "inside", "theirs"));

  os::removeLeftoverTemporaries(file);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const char* name : others) EXPECT_EQ(os::readFile(folder / name), "theirs") << name;
  EXPECT_EQ(os::readFile(file), "kept");
  EXPECT_TRUE(fs::is_symlink(folder / ".store.json.L1nk00"));
  EXPECT_EQ(os::readFile(outside), "theirs");
  EXPECT_EQ(os::readFile(folder / ".store.json.F0lder" / "inside"), "theirs");
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
  const fs::path folder = os::Paths::dataDir() / "atomic";
  const fs::path file = folder / "nested" / "save.json";
  ASSERT_TRUE(os::writeFileAtomically(file, "first"));
  ASSERT_TRUE(os::writeFileAtomically(file, "second, longer"));
  EXPECT_EQ(os::readFile(file).value_or(""), "second, longer");
  int entries = 0;
  // Only regular files are counted, so a leftover temporary beside save.json would make the count
  // 2.
  for (auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST(Files, AtomicWriteIntoAnUnwritablePlaceFailsAndKeepsTheOldFile) {
  const fs::path file = os::Paths::dataDir() / "blocked" / "file";
  ASSERT_TRUE(os::writeFileAtomically(file, "kept"));
  // Read and execute only: entries in the folder cannot be created or renamed, so the atomic write
  // has nowhere to put its temporary.
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool wrote = os::writeFileAtomically(file, "lost");
  // Permissions are restored before the skip check, because GTEST_SKIP returns and would otherwise
  // leave a folder that later runs cannot clean up.
  fs::permissions(file.parent_path(), fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  EXPECT_FALSE(wrote);
  EXPECT_EQ(os::readFile(file).value_or(""), "kept");
}

// moveAside returns the new path. Two moves of the same file must pick different names, so the
// second does not replace the first damaged copy.
TEST(Files, MoveAsideNeverOverwritesAnEarlierDamagedFile) {
  const fs::path file = os::Paths::dataDir() / "aside" / "profile";
  ASSERT_TRUE(os::writeFileAtomically(file, "one"));
  auto first = os::moveAside(file);
  ASSERT_TRUE(os::writeFileAtomically(file, "two"));
  auto second = os::moveAside(file);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(os::readFile(*first).value_or(""), "one");
  EXPECT_EQ(os::readFile(*second).value_or(""), "two");
  // After a move nothing remains at the original path, and readFile reports it as absent.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(os::readFile(file));
}
