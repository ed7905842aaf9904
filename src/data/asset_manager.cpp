/*
 * Each loader of the asset service checks and sets its own bit in an atomic flag byte, reads one
 * bundle XML file through the record loader and keeps the shared records it returns. Shaders are
 * paired by base name from a sorted folder listing. Atlases are counted per frame-list path under
 * a mutex: the first registration loads the frames and the last unregistration removes texture and
 * frames. Batch nodes are pooled per image file and render textures per size key, and both are
 * handed out again when free.
 */
#include "data/asset_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/audio_manager.h"
#include "audio/sound_effect.h"
#include "engine/render_texture.h"
#include "engine/shader_cache.h"
#include "engine/shader_program.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "os/log.h"
#include "os/parallel.h"
#include "os/paths.h"

namespace data {

namespace {

// Differing lengths compare unequal, because the four-iterator std::equal checks both ends.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The regular files of a folder, sorted, so that pairing is the same on every file system.
std::vector<std::string> listFolder(const std::filesystem::path& folder, std::error_code& error) {
  std::vector<std::string> names;
  // The error_code overloads do not throw: a folder that is missing or fails mid-listing sets
  // error and ends the loop, keeping the names read so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The atlas's base name: the last path component up to its first dot.
std::string atlasBaseName(std::string_view name) {
  // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is kept:
  // "Atlases/layers.pvr.ccz" and "layers" both give "layers".
  std::string_view base = name.substr(name.find_last_of('/') + 1);
  return std::string(base.substr(0, base.find('.')));
}

// Two decimals let sizes that differ only by rounding share one pool: 480 by 320.004 gives
// "480.00x320.00".
std::string renderTextureKey(float width, float height) {
  char key[64];
  std::snprintf(key, sizeof key, "%.2fx%.2f", width, height);
  return key;
}

}  // namespace

AssetManager::AssetManager() = default;

bool AssetManager::isLoaded(LoadFlag flag) const { return (loadedAssets_.load() & static_cast<uint8_t>(flag)) != 0; }

void AssetManager::setLoaded(LoadFlag flag) { loadedAssets_.fetch_or(static_cast<uint8_t>(flag)); }

std::optional<LoadedRecords> AssetManager::loadXML(const std::string& file) {
  XMLDataLoader loader;
  loader.setIssueHook(issueHook_);
  // Formed whether or not the file is there, so a missing file is named with the loader's parse error.
  return loader.loadDataFromXML(os::Paths::bundleDir() / "XML" / file);
}

void AssetManager::loadShaders() {
  if (isLoaded(LoadFlag::shaders)) return;
  const std::filesystem::path folder = os::Paths::bundleDir() / "Shaders";
  std::error_code error;
  std::vector<std::string> entries = listFolder(folder, error);
  // An unreadable folder leaves no programs, but the flag is still set at the end, so the folder
  // is not read again.
  if (error) {
    os::logf("No files in Shaders, error: %s", error.message().c_str());
    entries.clear();
  }

  // The first file seen of a base name is remembered; a later one pairs with it when the two extensions are "vsh"
  // and "fsh". The listed names are opened as they are: extensions may be in any case on a case-sensitive disk.
  struct Program {
    std::string name, vertexFile, fragmentFile;
  };
  std::map<std::string, std::string> firstFileOf;
  std::vector<Program> programs;
  for (const std::string& entry : entries) {
    std::filesystem::path path(entry);
    std::string base = path.stem().string();
    // Each later file is compared only with the first of its base name, so a stray file sorted
    // first blocks the pair: with a.frag, a.fsh and a.vsh, a.frag comes first and no program
    // forms.
    auto [it, isNew] = firstFileOf.emplace(base, entry);
    if (isNew) continue;
    std::string extension = path.extension().string();
    std::string firstExtension = std::filesystem::path(it->second).extension().string();
    if (equalIgnoringCase(extension, ".vsh") && equalIgnoringCase(firstExtension, ".fsh")) {
      programs.push_back({base, entry, it->second});
    } else if (equalIgnoringCase(extension, ".fsh") && equalIgnoringCase(firstExtension, ".vsh")) {
      programs.push_back({base, it->second, entry});
    }
  }

  for (const Program& p : programs) {
    auto program = engine::ShaderProgram::createFromFiles(p.name, folder / p.vertexFile, folder / p.fragmentFile);
    if (!program) continue;
    // Attribute locations must be bound before linking, because GL applies them only at link time.
    program->bindAttribute(engine::kAttributeNamePosition, 0);
    program->bindAttribute(engine::kAttributeNameTexCoord, 2);
    program->bindAttribute(engine::kAttributeNameColor, 1);
    // A program that does not link is of no use to anyone drawing with it.
    if (!program->link()) continue;
    program->updateUniforms();
    engine::ShaderCache::instance().addProgram(program, p.name);
  }
  setLoaded(LoadFlag::shaders);
}

void AssetManager::loadGeneralData() {
  if (isLoaded(LoadFlag::traps)) return;
  // A file that fails to load leaves the catalogues as they were, and the linking below runs over
  // them.
  if (auto loaded = loadXML("data.xml")) {
    traps_ = loaded->records<TrapType>("TrapType");
    medals_ = loaded->records<Medal>("Medal");
    trapSequences_ = loaded->records<TrapSequence>("TrapSequence");
    ranks_ = loaded->records<Rank>("Rank");
    tips_ = loaded->records<NinjaTip>("NinjaTip");
  }

  // Kinds without a name are left out; when names repeat, the last kind with that name wins.
  std::map<std::string, std::shared_ptr<TrapType>, std::less<>> kindsByName;
  for (const auto& kind : traps_) {
    if (!kind->name.empty()) kindsByName[kind->name] = kind;
  }
  for (const auto& sequence : trapSequences_) {
    for (const auto& shot : sequence->sequence) {
      // A shot whose type names no kind keeps its trapType as it was.
      if (auto it = kindsByName.find(shot->type); it != kindsByName.end()) shot->trapType = it->second;
      // The area only widens from the sequence's own edges: top 100 and bottom 50 with shots at y
      // 120 and 30 become 120 and 30.
      if (shot->y > sequence->shootingAreaTop) sequence->shootingAreaTop = shot->y;
      if (shot->y < sequence->shootingAreaBottom) sequence->shootingAreaBottom = shot->y;
    }
  }
  setLoaded(LoadFlag::traps);
}

void AssetManager::loadSoundEffects() {
  if (isLoaded(LoadFlag::soundEffects)) return;
  std::vector<std::shared_ptr<audio::SoundEffect>> effects;
  if (auto loaded = loadXML("audioeffects.xml")) effects = loaded->records<audio::SoundEffect>("SoundEffect");

  // all_of is true for an empty list, so a missing file installs an empty table, while a single
  // keyless record blocks the whole table.
  const bool everyEffectHasAKey =
      std::all_of(effects.begin(), effects.end(), [](const auto& effect) { return !effect->key().empty(); });
  if (everyEffectHasAKey) {
    audio::SoundEffectTable table;
    // When two effects share a key, the later one replaces the earlier.
    for (const auto& effect : effects) table[effect->key()] = effect;
    audio::AudioManager::instance().setEffectNames(std::move(table));
  } else {
    os::log("#Error: could not load sound names");
  }
  setLoaded(LoadFlag::soundEffects);
}

void AssetManager::loadAchievements() {
  if (isLoaded(LoadFlag::achievements)) return;
  // Built in locals and moved in at the end, so a missing file leaves the catalogue empty.
  AchievementCatalogue catalogue;
  std::vector<std::shared_ptr<Achievement>> list;
  if (auto loaded = loadXML("achievements.xml")) {
    for (const auto& achievement : loaded->records<Achievement>("Achievement")) {
      // The identifier is the catalogue key; a record without one cannot be found, reported or saved.
      if (achievement->identifier.empty()) {
        os::log("#Error: Achievement without identifier skipped in achievements.xml");
        continue;
      }
      // A repeated identifier: the later record wins, in the earlier one's place.
      auto& entry = catalogue[achievement->identifier];
      // std::replace puts the new record in the earlier one's list slot, so "a", "b", "a" lists as
      // [second a, b].
      if (entry) std::replace(list.begin(), list.end(), entry, achievement);
      else list.push_back(achievement);
      entry = achievement;
    }
  }
  achievements_ = std::move(catalogue);
  achievementList_ = std::move(list);
  setLoaded(LoadFlag::achievements);
}

void AssetManager::setAchievements(AchievementCatalogue achievements) {
  achievements_ = std::move(achievements);
  achievementList_.clear();
  for (const auto& [identifier, achievement] : achievements_) achievementList_.push_back(achievement);
}

std::string AssetManager::atlasPathForFile(std::string_view name) {
  return "Atlases/" + atlasBaseName(name) + ".plist";
}

void AssetManager::registerGameAtlases() {
  static constexpr const char* kAtlases[] = {"ninjagame", "ninjagame2",   "howtoplay", "layers",
                                             "easyEdges", "achievements", "coinsEtc"};
  // Inflating the textures is the slow part: each on a core of its own. The frames are then registered one atlas
  // after another in this order, as before, finding their textures decoded.
  os::forEachInParallel(std::size(kAtlases), [](size_t i) {
    engine::TextureCache::instance().addImage("Atlases/" + atlasBaseName(kAtlases[i]) + ".pvr.ccz");
  });
  for (const char* atlas : kAtlases) registerAtlas(atlas);
}

void AssetManager::registerAtlas(std::string_view name) {
  if (name.empty()) return;
  const std::string path = atlasPathForFile(name);
  std::lock_guard lock(atlasMutex_);
  // operator[] inserts 0 for a new path, so the first registration loads the frames and counts 1.
  // A path left at 0 by unregistration loads its frames again when it is registered again.
  int& count = registeredAtlases_[path];
  if (count == 0) engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path);
  count += 1;
}

void AssetManager::unregisterAtlas(std::string_view name) {
  if (name.empty()) return;
  const std::string path = atlasPathForFile(name);
  std::lock_guard lock(atlasMutex_);
  auto it = registeredAtlases_.find(path);
  if (it == registeredAtlases_.end()) {
    os::logf("Error unregistering atlas %s: Atlas not registered", path.c_str());
    return;
  }
  // Paths at 0 stay in the map after their last unregistration, which is how this case differs
  // from an unknown name.
  if (it->second <= 0) {
    os::logf("Error unregistering atlas %s: Atlas already unregistered", path.c_str());
    return;
  }
  // Both caches are emptied under the lock before the count drops, so a registration waiting on
  // the lock loads the frames again afterwards.
  if (it->second == 1) {
    // The texture key comes from the name as passed, and a plist path works as well:
    // "Atlases/layers.plist" gives "Atlases/layers.pvr.ccz".
    engine::TextureCache::instance().removeTextureForKey("Atlases/" + atlasBaseName(name) + ".pvr.ccz");
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
  }
  it->second -= 1;
}

void AssetManager::unregisterAllAtlases() {
  std::vector<std::string> paths;
  {
    std::lock_guard lock(atlasMutex_);
    for (auto& [path, count] : registeredAtlases_) {
      // Forcing every count to 1 makes the single unregisterAtlas below remove each atlas,
      // whatever its user count; atlases already at 0 go through removal again.
      count = 1;
      paths.push_back(path);
    }
  }
  // The lock is released before this loop because unregisterAtlas takes it itself, and std::mutex
  // is not recursive.
  for (const auto& path : paths) unregisterAtlas(path);
}

std::map<std::string, int> AssetManager::registeredAtlases() const {
  std::lock_guard lock(atlasMutex_);
  // Returns a copy made under the lock, so the caller reads it without holding the mutex.
  return registeredAtlases_;
}

std::shared_ptr<engine::SpriteBatchNode> AssetManager::batchNodeForAtlas(const std::string& imageFile) {
  auto& nodes = batchNodes_[imageFile];
  for (const auto& node : nodes) {
    // A node with a parent is on stage and is skipped; the first node without one is reused.
    if (node->parent()) continue;
    node->removeAllChildren();
    auto texture = engine::TextureCache::instance().addImage(imageFile);
    // The texture is looked up again on each reuse and given to the node only when it is not
    // already the node's texture.
    if (texture != node->texture()) node->setTexture(texture);
    return node;
  }
  auto node = engine::SpriteBatchNode::create(imageFile, 10);
  // A null node from create is returned as it is and not pooled.
  if (node) nodes.push_back(node);
  return node;
}

std::shared_ptr<engine::RenderTexture> AssetManager::renderTextureOfSize(float width, float height) {
  // try_emplace builds a pool for a size only on its first request; later requests of that key
  // reuse the pool.
  auto it = renderTextures_.try_emplace(renderTextureKey(width, height), engine::Size{width, height}).first;
  return it->second.getUnusedTexture();
}

void AssetManager::setTexture(const std::shared_ptr<engine::RenderTexture>& texture, bool used) {
  // Without a sprite there is no size, so the pool cannot be found.
  if (!texture || !texture->sprite()) return;
  const engine::Size size = texture->sprite()->contentSize();
  // The pool is found by the sprite's content size, so a texture whose size was never requested
  // through renderTextureOfSize has no pool and is ignored.
  auto it = renderTextures_.find(renderTextureKey(size.width, size.height));
  if (it != renderTextures_.end()) it->second.setTexture(texture, used);
}

void AssetManager::clearRenderTextureCaches() {
  // Empties each pool but keeps its size entry.
  for (auto& [key, pool] : renderTextures_) pool.clear();
}

}  // namespace data
