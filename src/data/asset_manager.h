#pragma once
// The asset and data service: load flags, shader programs from the bundle's "Shaders" folder, the catalogues of the
// bundle's record files, texture atlases counted by users, reusable sprite batch nodes and pools of render textures.
//
// At start-up the loading scene calls loadShaders on the main thread and loadAchievements, loadSoundEffects and
// loadGeneralData (then registerAtlas for each atlas) on the loading thread; each loader runs once per process.
// The catalogues are written on the loading thread and read on the main thread once loading has finished. The
// records are shared, never copied: the achievements in particular are the very objects the game layer, the Game
// Center service and the profile archive use.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "data/achievement.h"
#include "data/medal.h"
#include "data/ninja_tip.h"
#include "data/rank.h"
#include "data/render_texture_cache.h"
#include "data/trap_sequence.h"
#include "data/trap_type.h"
#include "data/xml_data_loader.h"
#include "os/service.h"

namespace engine {
class SpriteBatchNode;
class RenderTexture;
}  // namespace engine
namespace framework::minigame {
class MiniGame;
}

namespace data {

class AssetManager : public os::Service<AssetManager> {
 public:
  // Which loaders have run.
  enum class LoadFlag : uint8_t {
    shaders = 1,
    cities = 2,
    traps = 4,
    vehicles = 8,
    customers = 16,
    soundEffects = 32,
    menus = 64,
    achievements = 128,
  };

  // A service apart from the shared one (tests, tools): initUniqueInstance.
  AssetManager();

  bool isLoaded(LoadFlag flag) const;

  // Every base name of the bundle folder "Shaders" with both a "vsh" and an "fsh" file (extensions in any case)
  // becomes a program in the engine's shader cache under that name. Main thread, with a GL context.
  void loadShaders();
  // "XML/data.xml": traps, trap sequences, medals, ranks and tips; links every shot to its trap kind by name and
  // widens each sequence's shooting area to cover its shots.
  void loadGeneralData();
  // "XML/audioeffects.xml": the effect table of the audio service, installed only when every effect has a key
  // (else "#Error: could not load sound names").
  void loadSoundEffects();
  // "XML/achievements.xml": the achievement catalogue. Runs before any saved profile is decoded.
  void loadAchievements();

  // Every issue of the record files loaded from now on goes to the hook (the data lint).
  void setLoaderIssueHook(XMLDataLoader::IssueHook hook) { issueHook_ = std::move(hook); }

  // Catalogues; an empty one when its file held no record of its type. Only the loaders (and tests) set them.
  const std::vector<std::shared_ptr<TrapType>>& traps() const { return traps_; }
  void setTraps(std::vector<std::shared_ptr<TrapType>> traps) { traps_ = std::move(traps); }
  const std::vector<std::shared_ptr<TrapSequence>>& trapSequences() const { return trapSequences_; }
  void setTrapSequences(std::vector<std::shared_ptr<TrapSequence>> sequences) { trapSequences_ = std::move(sequences); }
  const std::vector<std::shared_ptr<Medal>>& medals() const { return medals_; }
  void setMedals(std::vector<std::shared_ptr<Medal>> medals) { medals_ = std::move(medals); }
  const std::vector<std::shared_ptr<Rank>>& ranks() const { return ranks_; }
  void setRanks(std::vector<std::shared_ptr<Rank>> ranks) { ranks_ = std::move(ranks); }
  const std::vector<std::shared_ptr<NinjaTip>>& tips() const { return tips_; }
  void setTips(std::vector<std::shared_ptr<NinjaTip>> tips) { tips_ = std::move(tips); }
  const AchievementCatalogue& achievements() const { return achievements_; }
  // The catalogue in the order of its file, for lists a player reads; a catalogue set by hand keeps the
  // identifiers' order.
  const std::vector<std::shared_ptr<Achievement>>& achievementsInFileOrder() const { return achievementList_; }
  void setAchievements(AchievementCatalogue achievements);

  // The frame list of an atlas: "Atlases/<name>.plist" with the name's last path component up to its first dot, so
  // "layers", "Atlases/layers.plist" and "layers.pvr.ccz" all name the atlas "layers".
  static std::string atlasPathForFile(std::string_view name);
  // The first registration loads the atlas's frames (and its texture); later ones only count.
  void registerAtlas(std::string_view name);
  // The game's own atlases, registered once at the end of loading.
  void registerGameAtlases();
  // The unregistration that brings the count from 1 to 0 removes the texture "Atlases/<name>.pvr.ccz" and the
  // frames of the list. Unknown or already unregistered atlases are logged and change nothing.
  void unregisterAtlas(std::string_view name);
  void unregisterAllAtlases();
  // The user count of each registered frame list (0 once unregistered).
  std::map<std::string, int> registeredAtlases() const;

  // A batch node for the image file that is not on stage (emptied and given the file's texture), or a new one.
  std::shared_ptr<engine::SpriteBatchNode> batchNodeForAtlas(const std::string& imageFile);

  // A render texture of the size (points) from its pool: a free one, or a new one.
  std::shared_ptr<engine::RenderTexture> renderTextureOfSize(float width, float height);
  // Marks a texture handed out (used) or free again, in the pool of its size when there is one.
  void setTexture(const std::shared_ptr<engine::RenderTexture>& texture, bool used);
  void clearRenderTextureCaches();

  // The minigame assets shared by the framework's minigame layer.
  const std::shared_ptr<framework::minigame::MiniGame>& sharedMinigameAssets() const { return sharedMinigameAssets_; }
  void setSharedMinigameAssets(std::shared_ptr<framework::minigame::MiniGame> assets) {
    sharedMinigameAssets_ = std::move(assets);
  }

 private:
  void setLoaded(LoadFlag flag);
  std::optional<LoadedRecords> loadXML(const std::string& file);

  // The two start-up threads set flags concurrently; an atomic or keeps both.
  std::atomic<uint8_t> loadedAssets_{0};
  XMLDataLoader::IssueHook issueHook_;

  std::vector<std::shared_ptr<TrapType>> traps_;
  std::vector<std::shared_ptr<TrapSequence>> trapSequences_;
  std::vector<std::shared_ptr<Medal>> medals_;
  std::vector<std::shared_ptr<Rank>> ranks_;
  std::vector<std::shared_ptr<NinjaTip>> tips_;
  AchievementCatalogue achievements_;
  std::vector<std::shared_ptr<Achievement>> achievementList_;

  mutable std::mutex atlasMutex_;
  std::map<std::string, int> registeredAtlases_;
  std::map<std::string, std::vector<std::shared_ptr<engine::SpriteBatchNode>>> batchNodes_;
  std::map<std::string, RenderTextureCache> renderTextures_;
  std::shared_ptr<framework::minigame::MiniGame> sharedMinigameAssets_;
};

}  // namespace data
