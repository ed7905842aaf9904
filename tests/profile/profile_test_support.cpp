/*
 * Loads the fixture achievement catalogue into the asset singleton and sets progress on its
 * entries. It also clears the documents folder and moves a player to and from keyed-archive bytes
 * inside a SaveObject stored under the key "data".
 */
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include "archive/keyed_archive.h"
#include "data/asset_manager.h"
#include "os/paths.h"

namespace profile_test {

void loadFixtureCatalogue() {
  data::AssetManager& assets = data::AssetManager::instance();
  // Loads only once per process. The bundle directory is pointed at the fixtures for the load and
  // then put back, so later code sees the usual path. After the size assertion, each entry's
  // progress is reset.
  if (!assets.isLoaded(data::AssetManager::LoadFlag::achievements)) {
    const std::filesystem::path bundle = os::Paths::bundleDir();
    os::Paths::setBundleDir(std::filesystem::path(ZORPA_TEST_FIXTURES) / "bundle");
    assets.loadAchievements();
    os::Paths::setBundleDir(bundle);
  }
  ASSERT_EQ(assets.achievements().size(), 3u);
  for (const auto& [identifier, achievement] : assets.achievements()) setProgress(identifier, 0, false, false);
}

void setProgress(const std::string& identifier, int32_t value, bool achieved, bool shown) {
  data::Achievement& achievement = *data::AssetManager::instance().achievements().at(identifier);
  achievement.value = value;
  achievement.achieved = achieved;
  achievement.shown = shown;
}

std::filesystem::path freshDocuments() {
  const std::filesystem::path documents = os::Paths::documentsDir();
  std::error_code ec;
  // Errors go into `ec` and are ignored, so a missing documents folder just leaves nothing to
  // remove.
  for (const auto& item : std::filesystem::directory_iterator(documents, ec)) std::filesystem::remove_all(item, ec);
  return documents / "zorpa.ktz";
}

std::string archivedSave(const std::shared_ptr<profile::Player>& player, int32_t version) {
  // Registered on every call, so either helper can be the first one a test uses.
  profile::registerProfileArchiveClasses();
  profile::SaveObject saved;
  saved.version = version;
  saved.player = player;
  archive::KeyedArchiver archiver;
  archiver.encodeObject(&saved, "data");
  return archiver.finishEncoding();
}

std::shared_ptr<profile::SaveObject> decodedSave(const std::string& bytes) {
  profile::registerProfileArchiveClasses();
  auto unarchiver = archive::KeyedUnarchiver::forReadingWithData(bytes);
  // Yields null when the bytes cannot be opened as an archive.
  return unarchiver ? unarchiver->decodeObject<profile::SaveObject>("data") : nullptr;
}

}  // namespace profile_test
