/*
 * Checks how the bundle names and finds device-specific files. Bundle::withSuffix puts a suffix
 * into a path's file name, and Bundle::devicePathFor chooses among the plain, "-hd" and "-ipadhd"
 * copies of a file according to the current device profile. The second test builds a scratch
 * bundle under the data folder and points the bundle at it. It then restores both the bundle
 * folder and the device, so later tests see the originals.
 */
#include "os/bundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "os/device.h"
#include "os/paths.h"

namespace fs = std::filesystem;
using os::Bundle;

// The suffix goes before the first dot of the file name only. "layers.pvr.ccz" becomes
// "layers-ipadhd.pvr.ccz", not "layers.pvr-ipadhd.ccz". "some.dir/file" has no dot in its file
// name, so the suffix goes at the end even though the folder name has one. An empty suffix leaves
// the name as it was.
TEST(Bundle, SuffixGoesBeforeTheFirstDotOfTheFileName) {
  struct Case {
    const char* name;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"Atlases/layers.plist", "-hd", "Atlases/layers-hd.plist"},
      {"Atlases/layers.pvr.ccz", "-ipadhd", "Atlases/layers-ipadhd.pvr.ccz"},
      {"Default.png", "-hd", "Default-hd.png"},
      {"some.dir/file", "-hd", "some.dir/file-hd"},
      {"plain", "", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bundle::withSuffix(c.name, c.suffix), c.expected) << c.name;
}

TEST(Bundle, DeviceFilesFollowTheSuffixRulesWithoutCrossFallback) {
  const fs::path saved = os::Paths::bundleDir();
  const fs::path root = os::Paths::dataDir() / "bundle-under-test";
  fs::create_directories(root / "Atlases");
  for (const char* name : {"a.plist", "a-hd.plist", "b.plist", "b-hd.plist", "c-ipadhd.plist"})
    std::ofstream(root / "Atlases" / name) << "x";
  os::Paths::setBundleDir(root);
  // Each case below switches the device, so the current profile is kept and put back at the end.
  const os::DeviceProfile savedDevice = os::currentDevice();

  struct Case {
    const char* device;
    const char* file;
    const char* expected;  // "" when nothing is found
  } cases[] = {
      {"phone", "Atlases/a.plist", "a.plist"},
      {"phone-retina", "Atlases/a.plist", "a-hd.plist"},
      {"phone-tall", "Atlases/a.plist", "a-hd.plist"},
      {"tablet", "Atlases/a.plist", "a-hd.plist"},
      // A retina tablet never takes the "-hd" file; without its own it falls back to the plain file.
      {"tablet-retina", "Atlases/b.plist", "b.plist"},
      {"tablet-retina", "Atlases/c.plist", "c-ipadhd.plist"},
      {"tablet", "Atlases/c.plist", ""},
  };
  for (const Case& c : cases) {
    os::setCurrentDevice(*os::deviceProfileNamed(c.device));
    auto found = Bundle::devicePathFor(c.file);
    // An empty expected name marks a lookup that must fail, as when a plain tablet asks for
    // c.plist, which exists only as "-ipadhd".
    if (*c.expected == '\0') {
      EXPECT_FALSE(found) << c.device << " " << c.file;
    } else {
      ASSERT_TRUE(found) << c.device << " " << c.file;
      EXPECT_EQ(found->filename(), c.expected) << c.device;
    }
  }
  // The five files written above are listed, and a folder that does not exist gives an empty list.
  EXPECT_EQ(Bundle::filesIn("Atlases").size(), 5u);
  EXPECT_TRUE(Bundle::filesIn("Missing").empty());
  os::setCurrentDevice(savedDevice);
  os::Paths::setBundleDir(saved);
}
