/*
 * Archives the save root under the keys "version" and "player" and reads it back, giving no root
 * at all when the player cannot be decoded. Class registration runs its body once through
 * call_once, however often it is called.
 */
#include "profile/save_object.h"

#include <mutex>

#include "profile/score_item.h"

namespace profile {

void SaveObject::encodeWithCoder(archive::KeyedArchiver& coder) const {
  coder.encodeInt32(version, "version");
  coder.encodeObject(player, "player");
}

std::shared_ptr<SaveObject> SaveObject::initWithCoder(archive::KeyedUnarchiver& coder) {
  auto saved = std::make_shared<SaveObject>();
  saved->version = coder.decodeInt32("version");
  saved->player = coder.decodeObject<Player>("player");
  if (!saved->player) return nullptr;
  return saved;
}

void registerProfileArchiveClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    archive::registerArchivedClass<SaveObject>("SaveObject");
    archive::registerArchivedClass<Player>("Player");
    archive::registerArchivedClass<ScoreItem>("ScoreItem");
    archive::registerArchivedClass<data::Achievement>("Achievement");
  });
}

}  // namespace profile
