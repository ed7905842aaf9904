/*
 * Keeps a key-value map as a JSON object in memory and mirrors it to one file. reload reads the
 * file under the mutex and sorts the result into three cases: good, damaged (moved aside, start
 * empty) or unreadable (start empty, never written). Every setter goes through store, which
 * replaces the value and saves the whole map while still holding the lock. Getters read only
 * memory and convert between bools and numbers where the stored type differs.
 */
#include "os/user_defaults.h"

#include "os/base64.h"
#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"

namespace os {
namespace {
// Data values are stored as {"data": "<base64>"} so they stay apart from strings.
constexpr const char* kDataTag = "data";
// A few flags, counters and an identity token: kilobytes. Anything far larger is not ours.
constexpr uint64_t kMaximumFileSize = 1u << 20;
}  // namespace

// The shared instance uses this file; other instances name their own.
UserDefaults::UserDefaults() : UserDefaults(Paths::dataDir() / "defaults.json") {}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) { reload(); }

void UserDefaults::reload() {
  std::lock_guard lock(mutex_);
  values_ = nlohmann::json::object();
  unreadable_ = false;
  removeLeftoverTemporaries(file_);
  std::error_code error;
  const std::optional<std::string> text = readFile(file_, kMaximumFileSize, error);
  std::string damage;
  if (text) {
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_object()) {
      values_ = std::move(parsed);
      return;
    }
    // Kept only for the log line below.
    damage = "not a JSON object";
  } else if (isDamaged(error)) {
    damage = error.message();
  } else {
    // A file that is there but cannot be read may hold good settings: it is neither moved nor written over.
    unreadable_ = error != std::errc::no_such_file_or_directory;
    if (unreadable_)
      logf(
          "#Error: user defaults %s cannot be read (%s); starting empty, and the file is left as it is and not "
          "written while the game runs",
          file_.c_str(), error.message().c_str());
    return;
  }
  // Only damaged files reach here, and values_ is already empty, so the next save writes a fresh
  // file in the old place.
  auto aside = moveAside(file_);
  logf("#Error: user defaults %s are damaged (%s); moved to %s and starting empty", file_.c_str(), damage.c_str(),
       aside ? aside->c_str() : "(could not move)");
}

bool UserDefaults::hasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

bool UserDefaults::boolForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  // For example, 0.0 gives false, and 2 or -1 gives true.
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number()) {
    // A real beyond 64 bits has no integer value to give.
    const double value = it->get<double>();
    // The range is checked before the cast, since converting a double outside int64's range is
    // undefined. For example, 1e19 gives 0 and 2.9 gives 2, truncated toward zero.
    return value >= -0x1p63 && value < 0x1p63 ? static_cast<int64_t>(value) : 0;
  }
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // A value stored by setInteger comes back as a double, so very large integers may be rounded.
  return it != values_.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::vector<uint8_t>> UserDefaults::dataForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // A plain string is not data, so values set by setString never come back from dataForKey.
  if (it == values_.end() || !it->is_object() || !it->contains(kDataTag) || !(*it)[kDataTag].is_string())
    return std::nullopt;
  return base64Decode((*it)[kDataTag].get<std::string>());
}

void UserDefaults::setBool(const std::string& key, bool value) { store(key, value); }
void UserDefaults::setInteger(const std::string& key, int64_t value) { store(key, value); }
void UserDefaults::setDouble(const std::string& key, double value) { store(key, value); }
void UserDefaults::setString(const std::string& key, const std::string& value) { store(key, value); }
void UserDefaults::setData(const std::string& key, const std::vector<uint8_t>& value) {
  store(key, nlohmann::json{{kDataTag, base64Encode(value)}});
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // The file is written only when something was actually removed.
  if (values_.erase(key) > 0) save();
}

void UserDefaults::store(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  // The lock is held through save, so writes to the file follow the order of the changes.
  save();
}

void UserDefaults::save() {
  // While unreadable, changes stay in memory only, until a reload finds the file readable or
  // absent.
  if (!unreadable_) writeFileAtomically(file_, values_.dump(2));
}

}  // namespace os
