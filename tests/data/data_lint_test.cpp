// The data lint: every record file shipped in the bundle's "XML" folder goes through the real loaders, and anything
// they pass over (an ignored attribute, an unknown element, a value that does not convert cleanly, a logged error)
// fails the test, as do data the game code cannot work with. The record files are a quiet dialect: without this,
// a misspelt attribute or a tab inside a tag just loses data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_effect.h"
#include "data/achievement_tracker.h"
#include "data/asset_manager.h"
#include "data/xml_data_loader.h"
#include "os/bundle.h"
#include "support/log_capture.h"

namespace {

// A file name under the bundle's "XML" folder, paired with the loader that reads it.
struct RecordFile {
  const char* name;
  std::function<void(data::AssetManager&)> load;
};

// Must name every file in the "XML" folder, which EveryShippedXMLFileHasALoader enforces.
const RecordFile kRecordFiles[] = {
    {"achievements.xml", [](data::AssetManager& assets) { assets.loadAchievements(); }},
    {"audioeffects.xml", [](data::AssetManager& assets) { assets.loadSoundEffects(); }},
    {"data.xml", [](data::AssetManager& assets) { assets.loadGeneralData(); }},
};

bool ships(const std::string& file) { return os::Bundle::pathFor("XML/" + file).has_value(); }

// The records of a shipped file, as the loader makes them.
data::LoadedRecords recordsOf(const std::string& file) {
  data::XMLDataLoader loader;
  auto loaded = loader.loadDataFromXML(os::Bundle::pathFor("XML/" + file));
  return loaded ? std::move(*loaded) : data::LoadedRecords{};
}

// Puts each line on its own indented line, for a failure message that lists all problems.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n  " + line;
  return text;
}

TEST(DataLint, EveryShippedXMLFileHasALoader) {
  for (const std::string& file : os::Bundle::filesIn("XML")) {
    bool known = false;
    // A file counts as known only when its name equals one of kRecordFiles exactly.
    for (const auto& recordFile : kRecordFiles) known = known || file == recordFile.name;
    EXPECT_TRUE(known) << "XML/" << file << " ships, but the lint knows no loader for it: add it to kRecordFiles";
  }
}

TEST(DataLint, RecordFilesLoadWithoutIssuesOrLoggedLines) {
  data::AssetManager assets;
  std::vector<std::string> problems;
  // The hook holds problems by reference and stays on assets for the whole loop, turning each
  // issue the loaders meet into a line.
  assets.setLoaderIssueHook([&](const data::LoaderIssue& issue) { problems.push_back(issue.describe()); });
  for (const auto& recordFile : kRecordFiles) {
    if (!ships(recordFile.name)) continue;
    // Cleared for each file, so each expectation reports only the problems of its own file.
    problems.clear();
    testing_support::LogCapture log;
    recordFile.load(assets);
    // Any logged line counts as a problem, tagged with the file that was loading.
    for (const auto& line : log.lines()) problems.push_back(std::string(recordFile.name) + ": logged: " + line);
    EXPECT_TRUE(problems.empty()) << joined(problems);
  }
}

// ---- What the game code needs of the data ---------------------------------------------------------------------

// Achievements the game layer reports by type, with the type each must have.
const std::map<std::string, data::AchievementType> kReportedAchievements = {
    {"zorpa_avoid_traps_10", data::AchievementTypeAvoidTraps},
    {"zorpa_avoid_traps_25", data::AchievementTypeAvoidTraps},
    {"zorpa_space_ninja", data::AchievementTypeSpaceNinja},
    {"zorpa_5_high_air", data::AchievementTypeHighAir},
    {"zorpa_10_high_air", data::AchievementTypeHighAir},
    {"zorpa_10_hit_combo", data::AchievementTypeComboLength},
    {"zorpa_20_hit_combo", data::AchievementTypeComboLength},
    {"zorpa_30_hit_combo", data::AchievementTypeComboLength},
    {"zorpa_40_hit_combo", data::AchievementTypeComboLength},
    {"zorpa_10_combo_streak", data::AchievementTypeComboStreak},
    {"zorpa_50_combo_streak", data::AchievementTypeComboStreak},
    {"zorpa_lefty", data::AchievementTypeLefty},
    {"zorpa_1_overdrive", data::AchievementTypeOverdriveCount},
    {"zorpa_2_overdrives", data::AchievementTypeOverdriveCount},
    {"zorpa_10_overdrives", data::AchievementTypeOverdriveCount},
};

// Effects the game plays by fixed names (effect + type).
std::vector<std::string> playedEffectKeys() {
  std::vector<std::string> keys = {"achievementnormal", "landOnBamboonormal", "deathnormal",
                                   "overdrivenormal",   "bg_musicnormal",     "menu_musicnormal",
                                   "whooshsword",       "deathsplash",        "appearsmoke"};
  // Nine fixed keys plus jump1 to jump5, combo1 to combo13 and powerup1 to powerup4 make 31 keys.
  for (int i = 1; i <= 5; ++i) keys.push_back("jump" + std::to_string(i) + "normal");
  for (int i = 1; i <= 13; ++i) keys.push_back("combo" + std::to_string(i) + "normal");
  for (int i = 1; i <= 4; ++i) keys.push_back("powerup" + std::to_string(i) + "normal");
  return keys;
}

TEST(DataLint, AchievementsAreComplete) {
  if (!ships("achievements.xml")) GTEST_SKIP() << "achievements.xml does not ship yet";
  std::map<std::string, std::shared_ptr<data::Achievement>> byIdentifier;
  for (const auto& achievement : recordsOf("achievements.xml").records<data::Achievement>("Achievement")) {
    EXPECT_FALSE(achievement->identifier.empty()) << "an achievement without identifier: " << achievement->name;
    // A requirement must be above 0.
    EXPECT_GT(achievement->requirement, 0) << achievement->identifier << ": a requirement of 0 completes at once";
    EXPECT_NE(achievement->type, data::AchievementTypeNone) << achievement->identifier << ": no report reaches type 0";
    // emplace returns false for a second achievement with the same identifier.
    EXPECT_TRUE(byIdentifier.emplace(achievement->identifier, achievement).second)
        << achievement->identifier << " twice";
  }
  // Every reported achievement must both exist and have the type the map gives it.
  for (const auto& [identifier, type] : kReportedAchievements) {
    auto it = byIdentifier.find(identifier);
    if (it == byIdentifier.end()) {
      ADD_FAILURE() << identifier << " is reported by the game but missing";
      continue;
    }
    EXPECT_EQ(it->second->type, type) << identifier;
  }
}

TEST(DataLint, SoundEffectsAreComplete) {
  if (!ships("audioeffects.xml")) GTEST_SKIP() << "audioeffects.xml does not ship yet";
  std::set<std::string> keys;
  for (const auto& effect : recordsOf("audioeffects.xml").records<audio::SoundEffect>("SoundEffect")) {
    // Duplicate keys are caught by the insert two lines below, which returns false on the second
    // occurrence.
    EXPECT_FALSE(effect->key().empty()) << effect->effect() << ": without a key the whole game is silent";
    EXPECT_FALSE(effect->effectNames().empty()) << effect->key() << ": no variation to play";
    EXPECT_TRUE(keys.insert(effect->key()).second) << effect->key() << " twice";
  }
  for (const auto& key : playedEffectKeys()) EXPECT_TRUE(keys.count(key)) << key << " is played but missing";

  if (!ships("data.xml")) return;
  for (const auto& kind : recordsOf("data.xml").records<data::TrapType>("TrapType")) {
    // A kind without audio plays nothing, so it needs no key.
    if (kind->audio.empty()) continue;
    // Collectibles use the prefix "collect" and all other kinds "deflect": a kind with audio
    // "metal" that is not collectible needs the key "deflectmetal".
    const std::string key = (kind->collectible ? "collect" : "deflect") + kind->audio;
    EXPECT_TRUE(keys.count(key)) << kind->name << " plays " << key << ", which is missing";
  }
}

TEST(DataLint, GameDataIsConsistent) {
  if (!ships("data.xml")) GTEST_SKIP() << "data.xml does not ship yet";
  data::LoadedRecords data = recordsOf("data.xml");
  auto kinds = data.records<data::TrapType>("TrapType");

  std::map<std::string, std::shared_ptr<data::TrapType>> byName;
  for (const auto& kind : kinds) {
    EXPECT_FALSE(kind->name.empty()) << "a trap kind without name (image " << kind->image << ")";
    // A second kind with the same name fails here; byName keeps the first.
    EXPECT_TRUE(byName.emplace(kind->name, kind).second) << kind->name << " twice";
  }
  EXPECT_TRUE(byName.count("Droplet")) << "the pond splash needs a kind named Droplet";
  EXPECT_FALSE(data.records<data::NinjaTip>("NinjaTip").empty()) << "the score screen needs at least one tip";

  std::set<std::string> shotKinds;
  for (const auto& sequence : data.records<data::TrapSequence>("TrapSequence")) {
    EXPECT_FALSE(sequence->sequence.empty()) << "sequence " << sequence->name << " has no shots";
    for (const auto& shot : sequence->sequence) {
      EXPECT_TRUE(byName.count(shot->type)) << "sequence " << sequence->name << " shoots unknown kind " << shot->type;
      // The kinds that shots name are collected for the speed check below.
      shotKinds.insert(shot->type);
    }
  }
  // The shooting step divides by the horizontal speed of every kind it fires.
  for (const auto& kind : kinds) {
    // A kind counts as fired if it is collectible, has a difficulty of 0 or more, or is named by
    // any shot.
    const bool fired = kind->collectible || kind->difficulty >= 0 || shotKinds.count(kind->name);
    if (fired) {
      EXPECT_GT(kind->speedX, 0.0f) << kind->name << " is fired with no horizontal speed";
    }
  }

  // The links to achievements are checked only when achievements.xml ships; without it the test
  // ends here and passes.
  if (!ships("achievements.xml")) return;
  std::set<std::string> identifiers;
  for (const auto& achievement : recordsOf("achievements.xml").records<data::Achievement>("Achievement")) {
    identifiers.insert(achievement->identifier);
  }
  for (const auto& kind : kinds) {
    for (const auto& tracker : kind->achievementTrackers) {
      EXPECT_TRUE(identifiers.count(tracker->achievementId))
          << kind->name << " tracks unknown achievement " << tracker->achievementId;
    }
  }
  for (const auto& medal : data.records<data::Medal>("Medal")) {
    // A medal with no achievement ID names none, so it is not checked.
    if (medal->achievementID.empty()) continue;
    EXPECT_TRUE(identifiers.count(medal->achievementID))
        << "medal " << medal->name << " names unknown achievement " << medal->achievementID;
  }
}

}  // namespace
