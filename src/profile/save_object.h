#pragma once
// The root of the profile save package's archive: a format version and the profile.
#include <cstdint>
#include <memory>

#include "archive/keyed_archive.h"
#include "profile/player.h"

namespace profile {

class SaveObject : public archive::Codable {
 public:
  static constexpr int32_t kCurrentVersion = 100;  // written by every save, never checked on reading

  int32_t version = 0;
  std::shared_ptr<Player> player;

  void encodeWithCoder(archive::KeyedArchiver& coder) const override;
  // An archive without a readable player reads as nothing: such a root could only replace a profile with a blank.
  static std::shared_ptr<SaveObject> initWithCoder(archive::KeyedUnarchiver& coder);
};

// Registers the classes a profile archive holds under their archived names ("SaveObject", "Player", "ScoreItem",
// "Achievement"). Safe to call any number of times, from any thread.
void registerProfileArchiveClasses();

}  // namespace profile
