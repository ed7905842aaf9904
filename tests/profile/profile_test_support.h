#pragma once
// Helpers for the profile tests: run the file worker and the main queue until both are idle, and a clean
// Documents folder.
#include <filesystem>
#include <memory>
#include <string>

#include "profile/player.h"
#include "profile/save_object.h"
#include "support/main_queue_wait.h"

namespace profile_test {

// Loads the fixture achievement catalogue (zorpa_test_deflect, zorpa_test_medal, zorpa_test_combo) into the asset
// service, once per process, and sets every achievement's progress back to nothing.
void loadFixtureCatalogue();
// Sets the progress of a catalogue achievement.
void setProgress(const std::string& identifier, int32_t value, bool achieved, bool shown);

// Runs queued file work and main-queue tasks until neither has anything left to do.
using testing_support::settle;

// Empties the Documents folder and returns the path of the profile package in it.
std::filesystem::path freshDocuments();

// The archive bytes of a save of the player, as the document store writes them.
std::string archivedSave(const std::shared_ptr<profile::Player>& player,
                         int32_t version = profile::SaveObject::kCurrentVersion);

// The save decoded from archive bytes, or nothing.
std::shared_ptr<profile::SaveObject> decodedSave(const std::string& bytes);

}  // namespace profile_test
